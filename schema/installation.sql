-- The served application's objects of one installation: the tables of schema OMRA that the data sets read
-- and write, the routines they call (registered as the engine's built-ins) and the BT... audit triggers.
-- Every name is qualified with "omra."; the multi-installation sample runs this script a second time with
-- the schema prefixes mapped to OMRA2/RAVIDO2 (velaris-db run --map OMRA=OMRA2 --map RAVIDO=RAVIDO2).
-- Run by served.sql after the users exist; needs nothing else.
--
-- Column types, by family (what a real installation has, and what the data sets' statements need):
--   * surrogate keys and other integer keys (SIFRAnnn, IDPO_nnn, ID___000): NUMBER(10), primary key
--     constraints named <table>_PK;
--   * codes that travel as natural keys (CODE_0nn, SIFRA000, CLASS007/ATTR_007, DESC_900, DESC_902):
--     VARCHAR2. The refreshes bind the code read from a DBF field (trailing blanks removed) and compare
--     it with "=", which only matches an unpadded VARCHAR2 value;
--   * the key of a code-list value KG000SS0.KLJUC000: CHAR(10). Its lookup compares rTrim(kljuc000), the
--     sign of a blank-padded column, and the general refresh pads CHAR keys to their width;
--   * status and type flags (STAT_nnn, TYPE_000, TYPE_061, NAPAKEKVT): CHAR(1), compared only with
--     one-character literals;
--   * descriptions and other texts: VARCHAR2 of a width that fits their values;
--   * measured values of laboratory definitions (bound as floating point): NUMBER(14,4);
--   * time stamps DATUMIPL/DATUMCRE and other dates: DATE; the audit user USER_IPL/USER_CRE:
--     VARCHAR2(30); the XML document I_XML_X03.XML__003: CLOB.
-- Unique constraints (<table>_UK) stand where a code identifies one row whatever its status; tables whose
-- lookups order by status ("order by stat_061 desc") may hold an inactive twin of a code and have none.

-- ------------------------------------------------------------------------------------------- routines

-- New keys for any table, by the table's name in upper case. The engine's key generator hands out a
-- number higher than every key handed out or stored before (see docs/schema.md).
CREATE OR REPLACE FUNCTION omra.getSequence(p_table IN VARCHAR2) RETURN NUMBER
LANGUAGE BUILTIN 'KEY_GENERATOR';
/
-- The logging package: initParam records the connection's tag ('ARD'), getUser gives the audit user.
CREATE OR REPLACE PROCEDURE omra.pckLogParam.initParam(p_tag IN VARCHAR2)
LANGUAGE BUILTIN 'LOG_PARAM_INIT';
/
CREATE OR REPLACE FUNCTION omra.pckLogParam.getUser RETURN VARCHAR2
LANGUAGE BUILTIN 'LOG_PARAM_USER';
/
-- Every user may call them (the tables of the schema are its owner's).
GRANT EXECUTE ON omra.getSequence TO PUBLIC;
GRANT EXECUTE ON omra.pckLogParam TO PUBLIC;

-- ------------------------------------------------------------------------------- common code lists

CREATE TABLE omra.ka000hed (
  sifra000  VARCHAR2(10) NOT NULL,
  dol__000  NUMBER(5),
  desc_000  VARCHAR2(60),
  type_000  CHAR(1),
  prod1000  VARCHAR2(20),
  prod2000  VARCHAR2(20),
  prod3000  VARCHAR2(20),
  prod4000  VARCHAR2(20),
  stat_000  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka000hed_uk UNIQUE (sifra000)
);

CREATE TABLE omra.kg000ss0 (
  id___000  NUMBER(10) NOT NULL,
  sifra000  VARCHAR2(10) NOT NULL,
  kljuc000  CHAR(10) NOT NULL,
  opis_000  VARCHAR2(60),
  opis1000  VARCHAR2(60),
  stat_000  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT kg000ss0_pk PRIMARY KEY (id___000),
  CONSTRAINT kg000ss0_uk UNIQUE (sifra000, kljuc000)
);
-- The refresh finds and updates a value by "sifra000=:s000 and rTrim(kljuc000)=:kljuc000": the unique key
-- narrows that only to the value's list, so it is served by this function-based index.
CREATE INDEX omra.kg000ss0_rtrim ON omra.kg000ss0 (sifra000, RTRIM(kljuc000));

-- ----------------------------------------------------------------------------------- report forms

CREATE TABLE omra.ka900rep (
  sifra900  NUMBER(6) NOT NULL,
  desc_900  VARCHAR2(60),
  left_900  NUMBER(6),
  top_900   NUMBER(6),
  relx_900  NUMBER(6),
  rely_900  NUMBER(6),
  stat_900  CHAR(1),
  sifrax03  NUMBER(10),
  code_900  VARCHAR2(10),
  class900  VARCHAR2(10),
  name_900  VARCHAR2(40),
  activ900  VARCHAR2(10),
  name2900  VARCHAR2(40),
  param900  VARCHAR2(200),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka900rep_pk PRIMARY KEY (sifra900)
);

CREATE TABLE omra.ka901rat (
  sifra900  NUMBER(6) NOT NULL,
  sifra901  NUMBER(10) NOT NULL,
  desc_901  VARCHAR2(60),
  type_901  VARCHAR2(10),
  axisx901  NUMBER(6),
  axisy901  NUMBER(6),
  leng_901  NUMBER(6),
  pict_901  VARCHAR2(40),
  font_901  VARCHAR2(40),
  cond_901  VARCHAR2(200),
  ordin901  NUMBER(6),
  stat_901  CHAR(1),
  deflt901  VARCHAR2(60),
  info901   VARCHAR2(200),
  ratid901  VARCHAR2(20),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka901rat_pk PRIMARY KEY (sifra901)
);

CREATE TABLE omra.ka902rpr (
  sifra902  NUMBER(10) NOT NULL,
  sifra900  NUMBER(6) NOT NULL,
  desc_902  VARCHAR2(40),
  init_902  VARCHAR2(200),
  left_902  NUMBER(6),
  top__902  NUMBER(6),
  relx_902  NUMBER(6),
  rely_902  NUMBER(6),
  stat_902  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka902rpr_pk PRIMARY KEY (sifra902)
);

-- ------------------------------------------------------------------------------------- parameters

CREATE TABLE omra.ka007par (
  sifra007  NUMBER(10) NOT NULL,
  app__007  VARCHAR2(10),
  class007  VARCHAR2(30) NOT NULL,
  attr_007  VARCHAR2(30) NOT NULL,
  desc_007  VARCHAR2(100),
  depen007  VARCHAR2(10),
  pcode007  VARCHAR2(10),
  descl007  VARCHAR2(400),
  stat_007  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka007par_pk PRIMARY KEY (sifra007),
  CONSTRAINT ka007par_uk UNIQUE (class007, attr_007)
);

CREATE TABLE omra.pr107par (
  sifra107  NUMBER(10) NOT NULL,
  sifra007  NUMBER(10) NOT NULL,
  app__007  VARCHAR2(10),
  class007  VARCHAR2(30),
  attr_007  VARCHAR2(30),
  depen107  VARCHAR2(10),
  wksid107  VARCHAR2(20),
  sifrax31  NUMBER(10),
  userdef1  VARCHAR2(30),
  val1_107  VARCHAR2(200),
  tip__x31  VARCHAR2(10),
  stat_107  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT pr107par_pk PRIMARY KEY (sifra107)
);

CREATE TABLE omra.pr207ext (
  sifra207  NUMBER(10) NOT NULL,
  sifra107  NUMBER(10) NOT NULL,
  val1_207  VARCHAR2(400),
  stat_207  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT pr207ext_pk PRIMARY KEY (sifra207)
);

-- ------------------------------------------------------------------ laboratory tests and analyses

CREATE TABLE omra.ka055hc0 (
  sifra055  NUMBER(10) NOT NULL,
  code_055  VARCHAR2(10),
  konc_055  VARCHAR2(10),
  stru_055  VARCHAR2(10),
  sifra000  VARCHAR2(10),
  type_055  VARCHAR2(10),
  valid055  VARCHAR2(10),
  desc_055  VARCHAR2(100),
  stat_055  CHAR(1),
  info_055  VARCHAR2(200),
  crit_055  VARCHAR2(60),
  cotx_055  VARCHAR2(60),
  cotxd055  VARCHAR2(60),
  cotxl055  NUMBER(6),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka055hc0_pk PRIMARY KEY (sifra055)
);

CREATE TABLE omra.i_xml_x03 (
  sifrax03  NUMBER(10) NOT NULL,
  type_x03  VARCHAR2(10),
  xml__003  CLOB,
  stat_x03  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT i_xml_x03_pk PRIMARY KEY (sifrax03)
);

CREATE TABLE omra.pr908cxr (
  sifra908  NUMBER(10) NOT NULL,
  sifrd908  NUMBER(10),
  sifra055  NUMBER(10),
  sifrax03  NUMBER(10),
  desc_908  VARCHAR2(100),
  type_908  VARCHAR2(10),
  filtr908  VARCHAR2(400),
  date_908  DATE,
  stat_908  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  code_908  VARCHAR2(20),
  CONSTRAINT pr908cxr_pk PRIMARY KEY (sifra908),
  CONSTRAINT pr908cxr_uk UNIQUE (code_908)
);

-- A test's laboratory definition is identified by the test (SIFRA055); it has no key of its own.
CREATE TABLE omra.ka055lab (
  sifra055  NUMBER(10) NOT NULL,
  izvid055  VARCHAR2(10),
  ssif_gp1  VARCHAR2(10),
  ref__055  VARCHAR2(60),
  refmi055  NUMBER(14,4),
  refma055  NUMBER(14,4),
  vrmin055  NUMBER(14,4),
  vrmax055  NUMBER(14,4),
  vred_055  VARCHAR2(60),
  tol__055  NUMBER(14,4),
  opoz_055  NUMBER(14,4),
  prev_055  VARCHAR2(60),
  stizp055  VARCHAR2(10),
  stdec055  NUMBER(2),
  resul055  VARCHAR2(60),
  sifra031  NUMBER(10),
  sifra     NUMBER(14,4),
  instru    NUMBER(14,4),
  instr     NUMBER(14,4),
  lab       NUMBER(14,4),
  ulab      NUMBER(14,4),
  tip_izpis NUMBER(14,4),
  sk_izpis  NUMBER(14,4),
  rsifra    VARCHAR2(20),
  pike      NUMBER(14,4),
  red       NUMBER(14,4),
  vklop     NUMBER(14,4),
  rmimo055  NUMBER(14,4),
  rmamo055  NUMBER(14,4),
  rmize055  NUMBER(14,4),
  rmaze055  NUMBER(14,4),
  sifra069  NUMBER(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30)
);

-- ------------------------------------------------------- departments, services, articles and taxes

CREATE TABLE omra.kr031org (
  sifra031  NUMBER(10) NOT NULL,
  code_031  VARCHAR2(10),
  desc_031  VARCHAR2(60),
  stat_031  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT kr031org_pk PRIMARY KEY (sifra031),
  CONSTRAINT kr031org_uk UNIQUE (code_031)
);

CREATE TABLE omra.ka010res (
  sifra010  NUMBER(10) NOT NULL,
  code_010  VARCHAR2(10),
  desc_010  VARCHAR2(60),
  stat_010  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka010res_pk PRIMARY KEY (sifra010),
  CONSTRAINT ka010res_uk UNIQUE (code_010)
);

CREATE TABLE omra.pr170dk0 (
  sifra170  NUMBER(10) NOT NULL,
  code_170  VARCHAR2(10),
  desc_170  VARCHAR2(60),
  stop_170  NUMBER(5,2),
  stat_170  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT pr170dk0_pk PRIMARY KEY (sifra170),
  CONSTRAINT pr170dk0_uk UNIQUE (code_170)
);

CREATE TABLE omra.ka011nhc (
  sifra011  NUMBER(10) NOT NULL,
  code_011  VARCHAR2(10),
  type_011  VARCHAR2(10),
  opis_011  VARCHAR2(100),
  ssif_k05  VARCHAR2(10),
  kol__011  NUMBER(10),
  ssif_p23  VARCHAR2(10),
  sifra081  VARCHAR2(10),
  ssif_p11  VARCHAR2(10),
  ssif_z07  VARCHAR2(10),
  sifra170  NUMBER(10),
  ssif_z17  VARCHAR2(10),
  coef_011  VARCHAR2(10),
  sifra013  VARCHAR2(10),
  konto011  VARCHAR2(10),
  datod011  DATE,
  datdo011  DATE,
  ssif_z68  VARCHAR2(10),
  ssif_z67  VARCHAR2(10),
  dodop011  VARCHAR2(10),
  dejob011  VARCHAR2(10),
  sifra010  NUMBER(10),
  stat_011  CHAR(1),
  decl_011  VARCHAR2(10),
  ssif_p20  VARCHAR2(10),
  info_011  VARCHAR2(200),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka011nhc_pk PRIMARY KEY (sifra011),
  CONSTRAINT ka011nhc_uk UNIQUE (code_011)
);

-- --------------------------------------------------------------------------------------- palettes

CREATE TABLE omra.ka116pal (
  sifra116  NUMBER(10) NOT NULL,
  code_116  VARCHAR2(10),
  desc_116  VARCHAR2(60),
  serv_116  VARCHAR2(10),
  stat_116  CHAR(1),
  sifra031  NUMBER(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka116pal_pk PRIMARY KEY (sifra116),
  CONSTRAINT ka116pal_uk UNIQUE (code_116)
);

CREATE TABLE omra.po116nhc (
  idpo_116  NUMBER(10) NOT NULL,
  sifra116  NUMBER(10) NOT NULL,
  sifra011  NUMBER(10) NOT NULL,
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT po116nhc_pk PRIMARY KEY (idpo_116),
  CONSTRAINT po116nhc_uk UNIQUE (sifra116, sifra011)
);

-- ------------------------------------------------------------------------- groups and activities

CREATE TABLE omra.ka061grp (
  sifra061  NUMBER(10) NOT NULL,
  desc_061  VARCHAR2(60),
  level231  VARCHAR2(10),
  code_061  VARCHAR2(10),
  empty061  VARCHAR2(10),
  type_061  CHAR(1),
  stat_061  CHAR(1),
  sifra038  NUMBER(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka061grp_pk PRIMARY KEY (sifra061)
);

CREATE TABLE omra.ka060ak0 (
  sifra060  NUMBER(10) NOT NULL,
  code_060  VARCHAR2(10),
  tip__060  VARCHAR2(10),
  sifr1061  VARCHAR2(10),
  opis_060  VARCHAR2(100),
  tipiz060  VARCHAR2(10),
  dod__060  VARCHAR2(10),
  izvid060  VARCHAR2(10),
  traj_060  NUMBER(6),
  soct_060  VARCHAR2(10),
  case_060  VARCHAR2(10),
  ssif_ne4  VARCHAR2(10),
  prev_060  VARCHAR2(60),
  sifra031  NUMBER(10),
  exstc060  VARCHAR2(10),
  stat_060  CHAR(1),
  tr_tp060  NUMBER(6),
  tr_pa060  NUMBER(6),
  trtpr060  NUMBER(6),
  trtex060  NUMBER(6),
  trtad060  NUMBER(6),
  tez__060  NUMBER(6),
  tter_060  VARCHAR2(10),
  info_060  VARCHAR2(200),
  sifr2060  VARCHAR2(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka060ak0_pk PRIMARY KEY (sifra060)
);

CREATE TABLE omra.po061grp (
  idpo_061  NUMBER(10) NOT NULL,
  sifra061  NUMBER(10) NOT NULL,
  sifra060  NUMBER(10) NOT NULL,
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT po061grp_pk PRIMARY KEY (idpo_061)
);

CREATE TABLE omra.po061spg (
  idpo_061  NUMBER(10) NOT NULL,
  sifra061  NUMBER(10) NOT NULL,
  sifra031  NUMBER(10) NOT NULL,
  ordr_061  VARCHAR2(10),
  perf_061  VARCHAR2(10),
  labg_061  VARCHAR2(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT po061spg_pk PRIMARY KEY (idpo_061)
);

CREATE TABLE omra.po065hc0 (
  idpo_065  NUMBER(10) NOT NULL,
  sifra061  NUMBER(10) NOT NULL,
  sifra055  NUMBER(10) NOT NULL,
  ordin065  NUMBER(6),
  card_065  NUMBER(6),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT po065hc0_pk PRIMARY KEY (idpo_065)
);

-- SIFNA055 is the test above, SIFRA055 the sub-test.
CREATE TABLE omra.po055shc (
  idpo_055  NUMBER(10) NOT NULL,
  sifra055  NUMBER(10) NOT NULL,
  sifna055  NUMBER(10) NOT NULL,
  ordin055  NUMBER(6),
  card_055  NUMBER(6),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT po055shc_pk PRIMARY KEY (idpo_055),
  CONSTRAINT po055shc_uk UNIQUE (sifra055, sifna055)
);

CREATE TABLE omra.ka062nhc (
  sifra062  NUMBER(10) NOT NULL,
  sifra060  NUMBER(10) NOT NULL,
  sifra011  NUMBER(10) NOT NULL,
  kol1_062  NUMBER(10,2),
  stat_062  CHAR(1),
  obv__110  VARCHAR2(10),
  day__231  VARCHAR2(10),
  type_231  VARCHAR2(10),
  types231  VARCHAR2(10),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka062nhc_pk PRIMARY KEY (sifra062),
  CONSTRAINT ka062nhc_uk UNIQUE (sifra060, sifra011)
);

CREATE TABLE omra.ka062nhh (
  sifra062  NUMBER(10) NOT NULL,
  sifra055  NUMBER(10) NOT NULL,
  sifra011  NUMBER(10) NOT NULL,
  kol1_062  NUMBER(10,2),
  stat_062  CHAR(1),
  datumipl  DATE,
  user_ipl  VARCHAR2(30),
  CONSTRAINT ka062nhh_pk PRIMARY KEY (sifra062),
  CONSTRAINT ka062nhh_uk UNIQUE (sifra055, sifra011)
);

-- -------------------------------------------------------------------------------------- groups 023

CREATE TABLE omra.ka023grp (
  sifra023  NUMBER(10) NOT NULL,
  code_023  VARCHAR2(10),
  desc_023  VARCHAR2(60),
  type_023  VARCHAR2(10),
  stat_023  CHAR(1),
  user_cre  VARCHAR2(30),
  user_ipl  VARCHAR2(30),
  datumipl  DATE,
  datumcre  DATE,
  CONSTRAINT ka023grp_pk PRIMARY KEY (sifra023)
);

CREATE TABLE omra.po011hc0 (
  idpo_011  NUMBER(10) NOT NULL,
  sifra023  NUMBER(10) NOT NULL,
  sifra055  NUMBER(10) NOT NULL,
  ordin011  NUMBER(6),
  card_011  NUMBER(6),
  inf__011  VARCHAR2(60),
  stat_011  CHAR(1),
  user_ipl  VARCHAR2(30),
  user_cre  VARCHAR2(30),
  datumipl  DATE,
  datumcre  DATE,
  CONSTRAINT po011hc0_pk PRIMARY KEY (idpo_011)
);

CREATE TABLE omra.po023grp (
  idpo_023  NUMBER(10) NOT NULL,
  sifra023  NUMBER(10) NOT NULL,
  sifra011  NUMBER(10) NOT NULL,
  stat_023  CHAR(1),
  user_cre  VARCHAR2(30),
  user_ipl  VARCHAR2(30),
  datumipl  DATE,
  datumcre  DATE,
  CONSTRAINT po023grp_pk PRIMARY KEY (idpo_023)
);

-- ------------------------------------------------------------------------------- lookup indexes
-- The refreshes find each record's row by its code (or by the keys of a link) once per record. These
-- columns carry no unique key (an older row with the same code may stay inactive), so without an index
-- every lookup would read the whole table.
CREATE INDEX omra.ka055hc0_code ON omra.ka055hc0 (code_055);
CREATE INDEX omra.ka055lab_hc ON omra.ka055lab (sifra055);
CREATE INDEX omra.ka060ak0_code ON omra.ka060ak0 (code_060);
CREATE INDEX omra.ka061grp_code ON omra.ka061grp (code_061);
CREATE INDEX omra.ka023grp_code ON omra.ka023grp (code_023);
CREATE INDEX omra.po061grp_grp ON omra.po061grp (sifra061, sifra060);
CREATE INDEX omra.po061spg_grp ON omra.po061spg (sifra061, sifra031);
CREATE INDEX omra.po065hc0_grp ON omra.po065hc0 (sifra061, sifra055);
CREATE INDEX omra.po055shc_na ON omra.po055shc (sifna055);
CREATE INDEX omra.ka900rep_desc ON omra.ka900rep (desc_900);
CREATE INDEX omra.ka901rat_rep ON omra.ka901rat (sifra900, ordin901);
CREATE INDEX omra.ka902rpr_rep ON omra.ka902rpr (sifra900, desc_902);

-- ------------------------------------------------------------------------------- audit triggers
-- The refreshes of parameters, groups and laboratory definitions switch these off while they write and
-- on again afterwards; while on, each stamps the time and user of the change, overwriting what the
-- statement carried. The trigger of PO055SHC is named BT055SHC: that is the name the groups refresh
-- switches.

CREATE OR REPLACE TRIGGER omra.btka007par BEFORE INSERT OR UPDATE ON omra.ka007par FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btpr107par BEFORE INSERT OR UPDATE ON omra.pr107par FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btpr207ext BEFORE INSERT OR UPDATE ON omra.pr207ext FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka061grp BEFORE INSERT OR UPDATE ON omra.ka061grp FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka060ak0 BEFORE INSERT OR UPDATE ON omra.ka060ak0 FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btpo061spg BEFORE INSERT OR UPDATE ON omra.po061spg FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka055hc0 BEFORE INSERT OR UPDATE ON omra.ka055hc0 FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btpo065hc0 BEFORE INSERT OR UPDATE ON omra.po065hc0 FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.bt055shc BEFORE INSERT OR UPDATE ON omra.po055shc FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka062nhc BEFORE INSERT OR UPDATE ON omra.ka062nhc FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka055lab BEFORE INSERT OR UPDATE ON omra.ka055lab FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
CREATE OR REPLACE TRIGGER omra.btka062nhh BEFORE INSERT OR UPDATE ON omra.ka062nhh FOR EACH ROW
BEGIN
  :new.datumipl := sysdate;
  :new.user_ipl := omra.pckLogParam.getUser;
END;
/
