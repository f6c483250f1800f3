begin :n := omra.getSequence('KG000SS0'); end;
/
BEGIN omra.pckLogParam.initParam('ARD'); :u := omra.pckLogParam.getUser; END;
/
begin
  update omra.ka000hed set desc_000 = :d where sifra000 = :k;
  null;
end;
/
