select count(*), max(vred_000), sum(stevilo) from kg000ss0 group by sifra000 having count(*) > 1
union all select 1, 2, 3 from dual minus select to_number('1'), ascii('a'), length(chr(65)) from dual;
select case when a.kratko = b.kljuc000 then 'da' else 'ne' end, (select max(naziv) from ravido.rv100) from ravido.rv100 a, omra.kg000ss0 b where a.kratko = b.kljuc000 and lpad(a.naziv, 5, '*') <> rpad(:x, 3);
select * from all_tab_columns where owner = user and table_name = 'KA000HED' order by column_id;
select trunc(sysdate), to_date('5.3.2024', 'DD.MM.YYYY'), instr('abc', 'b'), greatest(1, 2), mod(7, 3) from dual where 'a' || null is not null;
