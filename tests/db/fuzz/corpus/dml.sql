insert into omra.ka000hed (sifra000, dol__000, desc_000, type_000, stat_000) values (:k, 5, 'Opis', 'A', decode(:s, 'D', 'A', 'N'));
update omra.kg000ss0 set opis_000 = substr(:o, 1, 20), vred_000 = round(:v, 2) where rtrim(kljuc000) = :k and sifra000 = 'X';
delete from omra.ka000hed where rowid = :r;
insert into omra.i_xml_x03 (id___000, xml__003) values (omra.seq_x03.nextval, empty_clob()) returning xml__003 into :x;
select ka000hed.sifra000, ka000hed.rowid from ka000hed for update;
commit;
