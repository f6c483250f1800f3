select h.sifra000, nvl(h.desc_000, 'x') || '-' || to_char(h.datumipl, 'DD.MM.YYYY HH24:MI:SS'), s.kljuc000
  from omra.ka000hed h, omra.kg000ss0 s
 where h.sifra000 = s.sifra000(+) and s.opis_000(+) like 'A%' and h.stat_000 in ('A', 'N')
   and h.dol__000 between 1 and 7/2 and exists (select 1 from dual where dummy = 'X')
 order by h.stat_000 desc, 2 nulls first
