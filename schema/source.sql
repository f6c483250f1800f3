-- Sample rows of the SOURCE installation: rich enough that every data set has something to carry.
-- Run after served.sql, as the administrator: velaris-db run SOURCE schema/source.sql
-- Keys of this installation lie in their own ranges (departments 31xx, services 11xx, tests 55xx ...), so
-- that a refresh into the target, whose keys differ, shows that codes are translated into local keys.
-- Texts carry Slovene letters (č š ž) in UTF-8; some carry trailing blanks on purpose.

-- The audit triggers would stamp every sample row with the time of loading; the samples carry their own
-- time stamps, so the triggers are off while they load.
ALTER TRIGGER omra.btka007par DISABLE;
ALTER TRIGGER omra.btpr107par DISABLE;
ALTER TRIGGER omra.btpr207ext DISABLE;
ALTER TRIGGER omra.btka061grp DISABLE;
ALTER TRIGGER omra.btka060ak0 DISABLE;
ALTER TRIGGER omra.btpo061spg DISABLE;
ALTER TRIGGER omra.btka055hc0 DISABLE;
ALTER TRIGGER omra.btpo065hc0 DISABLE;
ALTER TRIGGER omra.bt055shc DISABLE;
ALTER TRIGGER omra.btka062nhc DISABLE;
ALTER TRIGGER omra.btka055lab DISABLE;
ALTER TRIGGER omra.btka062nhh DISABLE;

-- ----------------------------------------------------------- departments, articles, taxes, services
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3101, 'LAB', 'Laboratorij', '1', to_date('10.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3102, 'INT', 'Interna klinika', '1', to_date('10.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3103, 'KIR', 'Kirurška klinika', '1', to_date('10.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3104, 'RTG', 'Rentgen', '1', to_date('10.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3105, 'OLD', 'Ukinjen oddelek', '0', to_date('10.01.2020','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka010res (sifra010, code_010, desc_010, stat_010) VALUES (1001, 'ART1', 'Reagent za hemogram', '1');
INSERT INTO omra.ka010res (sifra010, code_010, desc_010, stat_010) VALUES (1002, 'ART2', 'Epruvete s citratom', '1');

INSERT INTO omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) VALUES (1701, 'DDV22', 'Splošna stopnja', 22, '1');
INSERT INTO omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) VALUES (1702, 'DDV95', 'Znižana stopnja', 9.5, '1');
INSERT INTO omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) VALUES (1703, 'DDV0', 'Oproščeno', 0, '1');

INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, ssif_k05, kol__011, ssif_p23, sifra081, ssif_p11, ssif_z07, sifra170, ssif_z17, coef_011, sifra013, konto011, datod011, datdo011, ssif_z68, ssif_z67, dodop011, dejob011, sifra010, stat_011, decl_011, ssif_p20, info_011, datumipl, user_ipl)
  VALUES (1101, 'S001', 'L', 'Odvzem krvi', 'K05', 1, 'P23', '081', 'P11', 'Z07', 1701, 'Z17', '1.5', '013', '760000', to_date('01.01.2024','DD.MM.YYYY'), to_date('31.12.2099','DD.MM.YYYY'), 'Z68', 'Z67', 'N', 'D', 1001, '1', 'D', 'P20', 'Venski odvzem', to_date('15.01.2024 08:00:00','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, info_011, datumipl, user_ipl)
  VALUES (1102, 'S002', 'L', 'Hemogram s črtnim diferencialom', 1, 1701, to_date('01.01.2024','DD.MM.YYYY'), NULL, '1', NULL, to_date('15.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, info_011, datumipl, user_ipl)
  VALUES (1103, 'S003', 'L', 'Urinski test – sediment', 2, 1702, to_date('01.02.2024','DD.MM.YYYY'), 1002, '1', 'Šifra iz ceníka', to_date('15.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, info_011, datumipl, user_ipl)
  VALUES (1104, 'S004', 'K', 'Posvet z zdravnikom', 1, 1703, to_date('01.01.2023','DD.MM.YYYY'), NULL, '1', NULL, to_date('15.01.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, info_011, datumipl, user_ipl)
  VALUES (1105, 'S005', 'L', 'Ukinjena storitev', 1, 1701, to_date('01.01.2010','DD.MM.YYYY'), NULL, '0', NULL, to_date('15.01.2014','DD.MM.YYYY'), 'ADMIN');

-- ------------------------------------------------------------------------------------ code lists
-- Headers: ZDR, POS, G34 and NOV1 of type 'S'; Z01 of another type; P10 inactive.
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('ZDR', 3, 'Zdravniki', 'S', 'LAB', 'AMB', NULL, NULL, '1', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('POS', 2, 'Posebnosti vzorca', 'S', 'LAB', NULL, NULL, NULL, '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('G34', 4, 'Spol in starostne skupine', 'S', 'LAB', 'AMB', 'HOS', 'ŠOL', '1', to_date('06.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('NOV1', 5, 'Načini plačila', 'S', NULL, NULL, NULL, NULL, '1', to_date('07.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('Z01', 2, 'Lokalni šifrant', 'L', NULL, NULL, NULL, NULL, '1', to_date('07.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('P10', 2, 'Opuščen šifrant', 'S', NULL, NULL, NULL, NULL, '0', to_date('07.03.2020','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (101, 'ZDR', '001', 'Dr. Črtomir Žagar', 'dr. med.', '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (102, 'ZDR', '002', 'Dr. Špela Šuštar', 'spec. lab. med.', '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (103, 'ZDR', '003', 'Dr. Ana Novak', NULL, '0', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (104, 'POS', 'HEM', 'Hemoliza', 'vzorec ponoviti', '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (105, 'POS', 'LIP', 'Lipemija', NULL, '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (106, 'G34', 'M', 'Moški', 'spol', '1', to_date('06.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (107, 'G34', 'Z', 'Ženski', 'spol', '1', to_date('06.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (108, 'G34', 'OT', 'Otrok do 6 let ', 'starost  ', '1', to_date('06.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (109, 'NOV1', 'GOT', 'Gotovina', NULL, '1', to_date('07.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (110, 'NOV1', 'KAR', 'Plačilna kartica', NULL, '1', to_date('07.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (111, 'Z01', 'A', 'Lokalna vrednost', NULL, '1', to_date('07.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (112, 'P10', 'X', 'Vrednost opuščenega', NULL, '1', to_date('07.03.2020','DD.MM.YYYY'), 'ADMIN');

-- ---------------------------------------------------------------------------------- report forms
-- Forms 40 and 41 with fields; 42 with a rectangle only; 43 inactive.
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (40, 'Izvid hematologije', 10, 20, 0, 0, '1', NULL, 'HEM', 'IZVID', 'hematologija.rpt', 'D', 'Hematološki izvid', 'kopij=2', to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (41, 'Izvid biokemije', 10, 20, NULL, NULL, '1', 3001, 'BIO', 'IZVID', 'biokemija.rpt', 'D', NULL, NULL, to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (42, 'Nalepka za epruveto', 0, 0, 5, 5, '1', NULL, 'NAL', 'NALEPKA', 'nalepka.rpt', 'D', NULL, NULL, to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (43, 'Star obrazec', 0, 0, 0, 0, '0', NULL, 'OLD', 'IZVID', 'star.rpt', 'N', NULL, NULL, to_date('01.02.2019','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (40, 9001, 'Priimek in ime', 'T', 10, 30, 40, NULL, 'Arial 10', NULL, 1, '1', NULL, 'ime pacienta', 'R1');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (40, 9002, 'Datum odvzema', 'D', 10, 40, 10, 'DD.MM.YYYY', 'Arial 10', NULL, 2, '1', NULL, NULL, 'R2');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (40, 9003, 'Rezultat', 'N', 60, 40, NULL, '9999.99', 'Courier 9', 'stat=''1''', 3, '1', '0', NULL, 'R3');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (40, 9004, 'Ukinjeno polje', 'T', 0, 0, 5, NULL, NULL, NULL, 4, '0', NULL, NULL, NULL);
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (41, 9005, 'Glukoza', 'N', 10, 50, 8, '999.9', 'Arial 9', NULL, 1, '1', NULL, 'mmol/L', 'B1');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (41, 9006, 'Opomba zdravnika', 'T', 10, 60, 80, NULL, 'Arial 9', NULL, 2, '1', NULL, 'Šifra č/š/ž', 'B2');

INSERT INTO omra.ka902rpr (sifra902, sifra900, desc_902, init_902, left_902, top__902, relx_902, rely_902, stat_902, datumipl, user_ipl)
  VALUES (9201, 40, 'Glava', 'okvir=1', 0, 0, 200, 30, '1', to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka902rpr (sifra902, sifra900, desc_902, init_902, left_902, top__902, relx_902, rely_902, stat_902, datumipl, user_ipl)
  VALUES (9202, 40, 'Noga', NULL, 0, 270, 200, NULL, '1', to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka902rpr (sifra902, sifra900, desc_902, init_902, left_902, top__902, relx_902, rely_902, stat_902, datumipl, user_ipl)
  VALUES (9203, 42, 'Črtna koda', 'tip=128', 2, 2, 60, 15, '1', to_date('01.02.2024','DD.MM.YYYY'), 'ADMIN');

-- ------------------------------------------------------------------------------------ parameters
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (701, 'LAB', 'IZPIS', 'TISKALNIK', 'Privzeti tiskalnik izvidov', '0000', 'P1', 'Tiskalnik, na katerega gredo izvidi', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (702, 'LAB', 'MEJE', 'HEMOGLOBIN', 'Meje za hemoglobin', '0000', 'P2', NULL, '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (703, 'SYS', 'JEZIK', 'PRIVZETI', 'Jezik vmesnika – slovenščina', '0000', NULL, NULL, '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (704, 'SYS', 'STARO', 'UKINJENO', 'Opuščen parameter', '0000', NULL, NULL, '0', to_date('01.03.2019','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7101, 701, 'LAB', 'IZPIS', 'TISKALNIK', '0000', NULL, NULL, NULL, 'HP-LAB-1', 'T', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7102, 701, 'LAB', 'IZPIS', 'TISKALNIK', '0001', 'WKS1', 31, 'LABORANT', 'HP-SPREJEM', 'T', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7103, 702, 'LAB', 'MEJE', 'HEMOGLOBIN', '0000', NULL, NULL, NULL, '120-160', 'N', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7104, 703, 'SYS', 'JEZIK', 'PRIVZETI', '0000', NULL, NULL, NULL, 'sl_SI – slovenščina', 'T', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7105, 702, 'LAB', 'MEJE', 'HEMOGLOBIN', '0002', 'WKS2', NULL, NULL, 'neveljavno', 'N', '0', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.pr207ext (sifra207, sifra107, val1_207, stat_207, datumipl, user_ipl) VALUES (7201, 7102, 'pladenj=2;obojestransko=D', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
-- The second extension of 7103 is stored first: the first extension is the one with the lower key.
INSERT INTO omra.pr207ext (sifra207, sifra107, val1_207, stat_207, datumipl, user_ipl) VALUES (7203, 7103, 'druga razširitev', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr207ext (sifra207, sifra107, val1_207, stat_207, datumipl, user_ipl) VALUES (7202, 7103, 'enota=g/L', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');

-- A parameter whose long description and extension are wider than a DBF field (255): the prepare cuts
-- them and says so.
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (705, 'LAB', 'IZPIS', 'GLAVA', 'Glava izvida', '0000', 'P5', 'Glava izvida laboratorija: naziv ustanove, naslov, telefon in elektronski naslov; pod njo ime odgovorne osebe in številka dovoljenja. Besedilo je daljše od 255 znakov, zato ga polje DBF ne more prenesti celega: priprava ga prireže in to sporoči, z imenom tabele, ključem in stolpcem. Konec opisa glave.', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (7106, 705, 'LAB', 'IZPIS', 'GLAVA', '0000', NULL, NULL, NULL, 'standardna', 'T', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr207ext (sifra207, sifra107, val1_207, stat_207, datumipl, user_ipl) VALUES (7204, 7106, 'Razširitev glave: logotip levo, naziv desno, pod črto naslov in telefon; v nogi številka strani in datum izpisa. Tudi to besedilo je daljše od 255 znakov, zato ga priprava prireže na širino polja in to sporoči. Vse ostalo gre čez nespremenjeno, tudi črke č, š in ž. Konec razširitve glave.', '1', to_date('01.03.2024','DD.MM.YYYY'), 'ADMIN');

-- ------------------------------------------------------------------------------- laboratory tests
-- KKS is above HB and ERI; CIK1 and CIK2 are above each other (a cycle), reached from HB.
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5501, 'HB', 'g/L', 'N', 'ZDR', 'L', 'D', 'Hemoglobin', '1', 'Koncentracija hemoglobina', NULL, 'HB', 'Hemoglobin', 3, to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5502, 'GLU', 'mmol/L', 'N', NULL, 'L', 'D', 'Glukoza', '1', NULL, 'tešče', 'GLU', 'Glukoza v plazmi', 4, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5503, 'KKS', NULL, 'S', NULL, 'S', 'D', 'Kompletna krvna slika', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5504, 'ERI', '10^12/L', 'N', NULL, 'L', 'D', 'Eritrociti', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5505, 'LEU', '10^9/L', 'N', NULL, 'L', 'D', 'Levkociti', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5506, 'CIK1', NULL, 'S', NULL, 'S', 'D', 'Ciklični test ena', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5507, 'CIK2', NULL, 'S', NULL, 'S', 'D', 'Ciklični test dva', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5508, 'BOD', NULL, 'N', NULL, 'A', 'D', 'Točkovnik bolečine', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (5509, 'HB', 'g/dL', 'N', NULL, 'L', 'N', 'Hemoglobin (stara enota)', '0', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2015','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka055lab (sifra055, izvid055, ssif_gp1, ref__055, refmi055, refma055, vrmin055, vrmax055, vred_055, tol__055, opoz_055, prev_055, stizp055, stdec055, resul055, sifra031, sifra, instru, instr, lab, ulab, tip_izpis, sk_izpis, rsifra, pike, red, vklop, rmimo055, rmamo055, rmize055, rmaze055, sifra069, datumipl, user_ipl)
  VALUES (5501, 'I1', 'GP1', '120-160', 120, 160, 30, 250, NULL, 2.5, 5, 'Preveri hemolizo', '1', 0, 'N', 3101, 1, 2, 3, 1, 1, 1, 10, 'HB1', 0, 1, 1, 115, 165, 110, 170, 69, to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka055lab (sifra055, izvid055, ssif_gp1, ref__055, refmi055, refma055, vrmin055, vrmax055, vred_055, tol__055, opoz_055, prev_055, stizp055, stdec055, resul055, sifra031, sifra, instru, instr, lab, ulab, tip_izpis, sk_izpis, rsifra, pike, red, vklop, rmimo055, rmamo055, rmize055, rmaze055, sifra069, datumipl, user_ipl)
  VALUES (5503, 'I1', NULL, NULL, NULL, NULL, NULL, NULL, 'glej podteste', NULL, NULL, NULL, '1', 2, 'S', 3101, 2, NULL, NULL, 1, NULL, 2, 20, 'KKS', NULL, 2, 1, NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka062nhh (sifra062, sifra055, sifra011, kol1_062, stat_062, datumipl, user_ipl) VALUES (6201, 5501, 1102, 1, '1', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka062nhh (sifra062, sifra055, sifra011, kol1_062, stat_062, datumipl, user_ipl) VALUES (6202, 5503, 1101, 1.5, '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka062nhh (sifra062, sifra055, sifra011, kol1_062, stat_062, datumipl, user_ipl) VALUES (6203, 5502, 1102, 1, '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

-- ------------------------------------------------------------------------- analysis definitions
-- POR and AND with documents of several kilobytes; BOD refers to an analysis the target lacks; one
-- definition without a code and one inactive.
INSERT INTO omra.i_xml_x03 (sifrax03, type_x03, xml__003, stat_x03, datumipl, user_ipl)
  VALUES (3001, 'XML', '<?xml version="1.0" encoding="UTF-8"?><analiza ime="POR"><naslov>Analiza medicinskih podatkov: POR (čšž ČŠŽ)</naslov><vrstica st="1"><polje>Meritev 1 - čas odvzema</polje><opis>Število celic, šifra 001, žilni dostop, ščitnica</opis></vrstica><vrstica st="2"><polje>Meritev 2 - čas odvzema</polje><opis>Število celic, šifra 002, žilni dostop, ščitnica</opis></vrstica><vrstica st="3"><polje>Meritev 3 - čas odvzema</polje><opis>Število celic, šifra 003, žilni dostop, ščitnica</opis></vrstica><vrstica st="4"><polje>Meritev 4 - čas odvzema</polje><opis>Število celic, šifra 004, žilni dostop, ščitnica</opis></vrstica><vrstica st="5"><polje>Meritev 5 - čas odvzema</polje><opis>Število celic, šifra 005, žilni dostop, ščitnica</opis></vrstica><vrstica st="6"><polje>Meritev 6 - čas odvzema</polje><opis>Število celic, šifra 006, žilni dostop, ščitnica</opis></vrstica><vrstica st="7"><polje>Meritev 7 - čas odvzema</polje><opis>Število celic, šifra 007, žilni dostop, ščitnica</opis></vrstica><vrstica st="8"><polje>Meritev 8 - čas odvzema</polje><opis>Število celic, šifra 008, žilni dostop, ščitnica</opis></vrstica><vrstica st="9"><polje>Meritev 9 - čas odvzema</polje><opis>Število celic, šifra 009, žilni dostop, ščitnica</opis></vrstica><vrstica st="10"><polje>Meritev 10 - čas odvzema</polje><opis>Število celic, šifra 010, žilni dostop, ščitnica</opis></vrstica><vrstica st="11"><polje>Meritev 11 - čas odvzema</polje><opis>Število celic, šifra 011, žilni dostop, ščitnica</opis></vrstica><vrstica st="12"><polje>Meritev 12 - čas odvzema</polje><opis>Število celic, šifra 012, žilni dostop, ščitnica</opis></vrstica><vrstica st="13"><polje>Meritev 13 - čas odvzema</polje><opis>Število celic, šifra 013, žilni dostop, ščitnica</opis></vrstica><vrstica st="14"><polje>Meritev 14 - čas odvzema</polje><opis>Število celic, šifra 014, žilni dostop, ščitnica</opis></vrstica><vrstica st="15"><polje>Meritev 15 - čas odvzema</polje><opis>Število celic, šifra 015, žilni dostop, ščitnica</opis></vrstica><vrstica st="16"><polje>Meritev 16 - čas odvzema</polje><opis>Število celic, šifra 016, žilni dostop, ščitnica</opis></vrstica><vrstica st="17"><polje>Meritev 17 - čas odvzema</polje><opis>Število celic, šifra 017, žilni dostop, ščitnica</opis></vrstica><vrstica st="18"><polje>Meritev 18 - čas odvzema</polje><opis>Število celic, šifra 018, žilni dostop, ščitnica</opis></vrstica><vrstica st="19"><polje>Meritev 19 - čas odvzema</polje><opis>Število celic, šifra 019, žilni dostop, ščitnica</opis></vrstica><vrstica st="20"><polje>Meritev 20 - čas odvzema</polje><opis>Število celic, šifra 020, žilni dostop, ščitnica</opis></vrstica><vrstica st="21"><polje>Meritev 21 - čas odvzema</polje><opis>Število celic, šifra 021, žilni dostop, ščitnica</opis></vrstica><v', '1', to_date('12.02.2024 09:15:00','DD.MM.YYYY HH24:MI:SS'), 'ANA');
UPDATE omra.i_xml_x03 SET xml__003 = xml__003 || 'rstica st="22"><polje>Meritev 22 - čas odvzema</polje><opis>Število celic, šifra 022, žilni dostop, ščitnica</opis></vrstica><vrstica st="23"><polje>Meritev 23 - čas odvzema</polje><opis>Število celic, šifra 023, žilni dostop, ščitnica</opis></vrstica><vrstica st="24"><polje>Meritev 24 - čas odvzema</polje><opis>Število celic, šifra 024, žilni dostop, ščitnica</opis></vrstica><vrstica st="25"><polje>Meritev 25 - čas odvzema</polje><opis>Število celic, šifra 025, žilni dostop, ščitnica</opis></vrstica><vrstica st="26"><polje>Meritev 26 - čas odvzema</polje><opis>Število celic, šifra 026, žilni dostop, ščitnica</opis></vrstica><vrstica st="27"><polje>Meritev 27 - čas odvzema</polje><opis>Število celic, šifra 027, žilni dostop, ščitnica</opis></vrstica><vrstica st="28"><polje>Meritev 28 - čas odvzema</polje><opis>Število celic, šifra 028, žilni dostop, ščitnica</opis></vrstica><vrstica st="29"><polje>Meritev 29 - čas odvzema</polje><opis>Število celic, šifra 029, žilni dostop, ščitnica</opis></vrstica><vrstica st="30"><polje>Meritev 30 - čas odvzema</polje><opis>Število celic, šifra 030, žilni dostop, ščitnica</opis></vrstica><vrstica st="31"><polje>Meritev 31 - čas odvzema</polje><opis>Število celic, šifra 031, žilni dostop, ščitnica</opis></vrstica><vrstica st="32"><polje>Meritev 32 - čas odvzema</polje><opis>Število celic, šifra 032, žilni dostop, ščitnica</opis></vrstica><vrstica st="33"><polje>Meritev 33 - čas odvzema</polje><opis>Število celic, šifra 033, žilni dostop, ščitnica</opis></vrstica><vrstica st="34"><polje>Meritev 34 - čas odvzema</polje><opis>Število celic, šifra 034, žilni dostop, ščitnica</opis></vrstica><vrstica st="35"><polje>Meritev 35 - čas odvzema</polje><opis>Število celic, šifra 035, žilni dostop, ščitnica</opis></vrstica><vrstica st="36"><polje>Meritev 36 - čas odvzema</polje><opis>Število celic, šifra 036, žilni dostop, ščitnica</opis></vrstica><vrstica st="37"><polje>Meritev 37 - čas odvzema</polje><opis>Število celic, šifra 037, žilni dostop, ščitnica</opis></vrstica><vrstica st="38"><polje>Meritev 38 - čas odvzema</polje><opis>Število celic, šifra 038, žilni dostop, ščitnica</opis></vrstica><vrstica st="39"><polje>Meritev 39 - čas odvzema</polje><opis>Število celic, šifra 039, žilni dostop, ščitnica</opis></vrstica><vrstica st="40"><polje>Meritev 40 - čas odvzema</polje><opis>Število celic, šifra 040, žilni dostop, ščitnica</opis></vrstica></analiza>'
  WHERE sifrax03 = 3001;
INSERT INTO omra.i_xml_x03 (sifrax03, type_x03, xml__003, stat_x03, datumipl, user_ipl)
  VALUES (3002, 'XML', '<?xml version="1.0" encoding="UTF-8"?><analiza ime="AND"><naslov>Analiza medicinskih podatkov: AND (čšž ČŠŽ)</naslov><vrstica st="1"><polje>Meritev 1 - čas odvzema</polje><opis>Število celic, šifra 001, žilni dostop, ščitnica</opis></vrstica><vrstica st="2"><polje>Meritev 2 - čas odvzema</polje><opis>Število celic, šifra 002, žilni dostop, ščitnica</opis></vrstica><vrstica st="3"><polje>Meritev 3 - čas odvzema</polje><opis>Število celic, šifra 003, žilni dostop, ščitnica</opis></vrstica><vrstica st="4"><polje>Meritev 4 - čas odvzema</polje><opis>Število celic, šifra 004, žilni dostop, ščitnica</opis></vrstica><vrstica st="5"><polje>Meritev 5 - čas odvzema</polje><opis>Število celic, šifra 005, žilni dostop, ščitnica</opis></vrstica><vrstica st="6"><polje>Meritev 6 - čas odvzema</polje><opis>Število celic, šifra 006, žilni dostop, ščitnica</opis></vrstica><vrstica st="7"><polje>Meritev 7 - čas odvzema</polje><opis>Število celic, šifra 007, žilni dostop, ščitnica</opis></vrstica><vrstica st="8"><polje>Meritev 8 - čas odvzema</polje><opis>Število celic, šifra 008, žilni dostop, ščitnica</opis></vrstica><vrstica st="9"><polje>Meritev 9 - čas odvzema</polje><opis>Število celic, šifra 009, žilni dostop, ščitnica</opis></vrstica><vrstica st="10"><polje>Meritev 10 - čas odvzema</polje><opis>Število celic, šifra 010, žilni dostop, ščitnica</opis></vrstica><vrstica st="11"><polje>Meritev 11 - čas odvzema</polje><opis>Število celic, šifra 011, žilni dostop, ščitnica</opis></vrstica><vrstica st="12"><polje>Meritev 12 - čas odvzema</polje><opis>Število celic, šifra 012, žilni dostop, ščitnica</opis></vrstica><vrstica st="13"><polje>Meritev 13 - čas odvzema</polje><opis>Število celic, šifra 013, žilni dostop, ščitnica</opis></vrstica><vrstica st="14"><polje>Meritev 14 - čas odvzema</polje><opis>Število celic, šifra 014, žilni dostop, ščitnica</opis></vrstica><vrstica st="15"><polje>Meritev 15 - čas odvzema</polje><opis>Število celic, šifra 015, žilni dostop, ščitnica</opis></vrstica><vrstica st="16"><polje>Meritev 16 - čas odvzema</polje><opis>Število celic, šifra 016, žilni dostop, ščitnica</opis></vrstica><vrstica st="17"><polje>Meritev 17 - čas odvzema</polje><opis>Število celic, šifra 017, žilni dostop, ščitnica</opis></vrstica><vrstica st="18"><polje>Meritev 18 - čas odvzema</polje><opis>Število celic, šifra 018, žilni dostop, ščitnica</opis></vrstica><vrstica st="19"><polje>Meritev 19 - čas odvzema</polje><opis>Število celic, šifra 019, žilni dostop, ščitnica</opis></vrstica><vrstica st="20"><polje>Meritev 20 - čas odvzema</polje><opis>Število celic, šifra 020, žilni dostop, ščitnica</opis></vrstica><vrstica st="21"><polje>Meritev 21 - čas odvzema</polje><opis>Število celic, šifra 021, žilni dostop, ščitnica</opis></vrstica><v', '1', to_date('12.02.2024 09:15:00','DD.MM.YYYY HH24:MI:SS'), 'ANA');
UPDATE omra.i_xml_x03 SET xml__003 = xml__003 || 'rstica st="22"><polje>Meritev 22 - čas odvzema</polje><opis>Število celic, šifra 022, žilni dostop, ščitnica</opis></vrstica><vrstica st="23"><polje>Meritev 23 - čas odvzema</polje><opis>Število celic, šifra 023, žilni dostop, ščitnica</opis></vrstica><vrstica st="24"><polje>Meritev 24 - čas odvzema</polje><opis>Število celic, šifra 024, žilni dostop, ščitnica</opis></vrstica><vrstica st="25"><polje>Meritev 25 - čas odvzema</polje><opis>Število celic, šifra 025, žilni dostop, ščitnica</opis></vrstica></analiza>'
  WHERE sifrax03 = 3002;
INSERT INTO omra.i_xml_x03 (sifrax03, type_x03, xml__003, stat_x03, datumipl, user_ipl)
  VALUES (3003, 'XML', '<?xml version="1.0" encoding="UTF-8"?><analiza ime="BOD"><naslov>Točkovnik bolečine</naslov></analiza>', '1', to_date('12.02.2024','DD.MM.YYYY'), 'ANA');
INSERT INTO omra.i_xml_x03 (sifrax03, type_x03, xml__003, stat_x03, datumipl, user_ipl)
  VALUES (3004, 'XML', '<analiza ime="BREZ"/>', '1', to_date('12.02.2024','DD.MM.YYYY'), 'ANA');

INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (9081, 1, 5501, 3001, 'Porazdelitev hemoglobina po oddelkih', 'P', 'stat_055=''1''', to_date('01.02.2024','DD.MM.YYYY'), '1', to_date('12.02.2024 09:15:00','DD.MM.YYYY HH24:MI:SS'), 'ANA', 'POR');
INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (9082, 2, 5502, 3002, 'Analiza glukoze – trend', 'T', NULL, to_date('02.02.2024','DD.MM.YYYY'), '1', to_date('12.02.2024','DD.MM.YYYY'), 'ANA', 'AND');
INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (9083, 3, 5508, 3003, 'Bolečina – točke', 'T', NULL, to_date('03.02.2024','DD.MM.YYYY'), '1', to_date('12.02.2024','DD.MM.YYYY'), 'ANA', 'BOD');
INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (9084, 4, 5501, 3004, 'Brez kode', 'T', NULL, NULL, '1', to_date('12.02.2024','DD.MM.YYYY'), 'ANA', NULL);
INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (9085, 5, 5501, NULL, 'Opuščena analiza', 'T', NULL, NULL, '0', to_date('12.02.2020','DD.MM.YYYY'), 'ANA', 'OLD');

-- ------------------------------------------------------------------------------------- palettes
-- P1 and P2 with services; P9 without a department.
INSERT INTO omra.ka116pal (sifra116, code_116, desc_116, serv_116, stat_116, sifra031, datumipl, user_ipl) VALUES (1161, 'P1', 'Paleta laboratorij', 'D', '1', 3101, to_date('20.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka116pal (sifra116, code_116, desc_116, serv_116, stat_116, sifra031, datumipl, user_ipl) VALUES (1162, 'P2', 'Paleta interna – ambulanta', 'D', '1', 3102, to_date('20.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka116pal (sifra116, code_116, desc_116, serv_116, stat_116, sifra031, datumipl, user_ipl) VALUES (1163, 'P9', 'Paleta brez oddelka', 'N', '0', NULL, to_date('20.02.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka116pal (sifra116, code_116, desc_116, serv_116, stat_116, sifra031, datumipl, user_ipl) VALUES (1164, 'XP1', 'Paleta rentgen', 'D', '1', 3104, to_date('20.02.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1171, 1161, 1101);
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1172, 1161, 1102);
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1173, 1161, 1103);
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1174, 1162, 1102);
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1175, 1162, 1104);
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (1176, 1164, 1101);

-- ------------------------------------------------------------------------- groups and activities
-- G1 (type H) and G2 (type L) with tests; G3 of another type with a test link that is not exported; GX
-- inactive; one group without a code. A1..A4 activities (A3 without a department, A4 of RTG), A5
-- inactive.
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (6101, 'Hematologija', '1', 'G1', 'N', 'H', '1', 38, to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (6102, 'Biokemija in urin', '1', 'G2', 'N', 'L', '1', NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (6103, 'Ambulantni pregledi', '2', 'G3', 'D', 'A', '1', NULL, to_date('06.03.2024 08:30:00','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (6104, 'Opuščena skupina', '1', 'GX', 'N', 'H', '0', NULL, to_date('06.03.2019','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (6105, 'Skupina brez kode', '1', NULL, 'N', 'H', '1', NULL, to_date('06.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, sifr1061, opis_060, tipiz060, dod__060, izvid060, traj_060, soct_060, case_060, ssif_ne4, prev_060, sifra031, exstc060, stat_060, tr_tp060, tr_pa060, trtpr060, trtex060, trtad060, tez__060, tter_060, info_060, sifr2060, datumipl, user_ipl)
  VALUES (6001, 'A1', 'L', 'G1', 'Odvzem venske krvi', 'I', 'N', 'D', 10, 'S', 'C', 'NE4', 'Pacient tešč', 3101, 'N', '1', 1, 2, 3, 4, 5, 6, 'T1', 'Šifra aktivnosti', 'X1', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, sifr1061, opis_060, tipiz060, dod__060, izvid060, traj_060, soct_060, case_060, ssif_ne4, prev_060, sifra031, exstc060, stat_060, tr_tp060, tr_pa060, trtpr060, trtex060, trtad060, tez__060, tter_060, info_060, sifr2060, datumipl, user_ipl)
  VALUES (6002, 'A2', 'K', 'G1', 'Internistični pregled', 'I', 'N', 'D', 30, NULL, NULL, NULL, NULL, 3102, 'N', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, sifr1061, opis_060, tipiz060, dod__060, izvid060, traj_060, soct_060, case_060, ssif_ne4, prev_060, sifra031, exstc060, stat_060, tr_tp060, tr_pa060, trtpr060, trtex060, trtad060, tez__060, tter_060, info_060, sifr2060, datumipl, user_ipl)
  VALUES (6003, 'A3', 'L', 'G2', 'Analiza urina', 'I', 'N', 'D', 15, NULL, NULL, NULL, NULL, NULL, 'N', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, sifr1061, opis_060, tipiz060, dod__060, izvid060, traj_060, soct_060, case_060, ssif_ne4, prev_060, sifra031, exstc060, stat_060, tr_tp060, tr_pa060, trtpr060, trtex060, trtad060, tez__060, tter_060, info_060, sifr2060, datumipl, user_ipl)
  VALUES (6004, 'A4', 'R', 'G3', 'Rentgen prsnega koša', 'I', 'N', 'D', 20, NULL, NULL, NULL, NULL, 3104, 'N', '1', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, sifr1061, opis_060, tipiz060, dod__060, izvid060, traj_060, soct_060, case_060, ssif_ne4, prev_060, sifra031, exstc060, stat_060, tr_tp060, tr_pa060, trtpr060, trtex060, trtad060, tez__060, tter_060, info_060, sifr2060, datumipl, user_ipl)
  VALUES (6005, 'A5', 'L', 'G1', 'Opuščena aktivnost', 'I', 'N', 'N', 5, NULL, NULL, NULL, NULL, 3101, 'N', '0', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, to_date('05.03.2019','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6111, 6101, 6001, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6112, 6101, 6002, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6113, 6101, 6005, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6114, 6102, 6002, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6115, 6102, 6003, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (6116, 6103, 6004, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (6121, 6101, 3101, '1', 'D', 'HEM', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (6122, 6101, 3102, '2', 'N', NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (6123, 6102, 3104, '1', 'D', 'BIO', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (6124, 6103, 3103, '1', 'D', NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, card_065, datumipl, user_ipl) VALUES (6501, 6101, 5501, 1, 1, to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, card_065, datumipl, user_ipl) VALUES (6502, 6101, 5503, 2, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, card_065, datumipl, user_ipl) VALUES (6503, 6102, 5502, 1, 2, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, card_065, datumipl, user_ipl) VALUES (6504, 6103, 5505, 1, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (5551, 5501, 5503, 1, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (5552, 5504, 5503, 2, 1, to_date('05.03.2024 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (5553, 5506, 5501, 1, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (5554, 5507, 5506, 1, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (5555, 5506, 5507, 1, 1, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, obv__110, day__231, type_231, types231, datumipl, user_ipl) VALUES (6211, 6001, 1101, 1, '1', 'D', '1', 'A', 'B', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, obv__110, day__231, type_231, types231, datumipl, user_ipl) VALUES (6212, 6001, 1102, 2, '1', 'N', NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, obv__110, day__231, type_231, types231, datumipl, user_ipl) VALUES (6213, 6002, 1104, 1, '1', 'N', NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, obv__110, day__231, type_231, types231, datumipl, user_ipl) VALUES (6214, 6003, 1103, 1, '0', 'N', NULL, NULL, NULL, to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');

-- ------------------------------------------------------------------------------------- groups 023
INSERT INTO omra.ka023grp (sifra023, code_023, desc_023, type_023, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2301, 'Z1', 'Skupina 023 – hematološka', 'H', '1', 'ADMIN', 'ADMIN', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.ka023grp (sifra023, code_023, desc_023, type_023, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2302, 'Z2', 'Skupina 023 – urinska', 'L', '1', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.ka023grp (sifra023, code_023, desc_023, type_023, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2303, 'Z3', 'Skupina 023 – opuščena', 'L', '0', 'ADMIN', 'ADMIN', to_date('05.03.2019','DD.MM.YYYY'), to_date('01.01.2019','DD.MM.YYYY'));

INSERT INTO omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011, card_011, inf__011, stat_011, user_ipl, user_cre, datumipl, datumcre) VALUES (2311, 2301, 5501, 1, 1, 'osnovni', '1', 'ADMIN', 'ADMIN', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011, card_011, inf__011, stat_011, user_ipl, user_cre, datumipl, datumcre) VALUES (2312, 2301, 5502, 2, NULL, NULL, '1', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011, card_011, inf__011, stat_011, user_ipl, user_cre, datumipl, datumcre) VALUES (2313, 2302, 5505, 1, 1, 'neaktiven', '0', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011, card_011, inf__011, stat_011, user_ipl, user_cre, datumipl, datumcre) VALUES (2314, 2302, 5508, 2, 1, 'točke', '1', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));

INSERT INTO omra.po023grp (idpo_023, sifra023, sifra011, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2321, 2301, 1101, '1', 'ADMIN', 'ADMIN', to_date('05.03.2024 14:07:09','DD.MM.YYYY HH24:MI:SS'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.po023grp (idpo_023, sifra023, sifra011, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2322, 2302, 1103, '1', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));
INSERT INTO omra.po023grp (idpo_023, sifra023, sifra011, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (2323, 2302, 1104, '0', 'ADMIN', 'ADMIN', to_date('05.03.2024','DD.MM.YYYY'), to_date('01.01.2024','DD.MM.YYYY'));

-- ---------------------------------------------------------------------------------------- run log
INSERT INTO ardo_util.ardo_kvt (datumkvt, user_kvt, vrstakvt, napakekvt, izvajakvt) VALUES (to_date('01.03.2024 10:15','DD.MM.YYYY HH24:MI'), 'ADMIN', 'SKS', 'N', 12);
INSERT INTO ardo_util.ardo_kvt (datumkvt, user_kvt, vrstakvt, napakekvt, izvajakvt) VALUES (to_date('02.03.2024 10:15','DD.MM.YYYY HH24:MI'), 'ADMIN', 'SKS', 'D', 14);
INSERT INTO ardo_util.ardo_kvt (datumkvt, user_kvt, vrstakvt, napakekvt, izvajakvt) VALUES (to_date('02.03.2024 11:00','DD.MM.YYYY HH24:MI'), 'ADMIN', 'GRUPE', 'N', 95);
INSERT INTO ardo_util.ardo_kvt (datumkvt, user_kvt, vrstakvt, napakekvt, izvajakvt) VALUES (to_date('03.03.2024 08:00','DD.MM.YYYY HH24:MI'), 'ADMIN', 'OBR', 'D', 3);
INSERT INTO ardo_util.ardo_kvt (datumkvt, user_kvt, vrstakvt, napakekvt, izvajakvt) VALUES (to_date('03.03.2024 09:00','DD.MM.YYYY HH24:MI'), 'ADMIN', 'omra.ka055hc0', 'N', 7);

COMMIT;

ALTER TRIGGER omra.btka007par ENABLE;
ALTER TRIGGER omra.btpr107par ENABLE;
ALTER TRIGGER omra.btpr207ext ENABLE;
ALTER TRIGGER omra.btka061grp ENABLE;
ALTER TRIGGER omra.btka060ak0 ENABLE;
ALTER TRIGGER omra.btpo061spg ENABLE;
ALTER TRIGGER omra.btka055hc0 ENABLE;
ALTER TRIGGER omra.btpo065hc0 ENABLE;
ALTER TRIGGER omra.bt055shc ENABLE;
ALTER TRIGGER omra.btka062nhc ENABLE;
ALTER TRIGGER omra.btka055lab ENABLE;
ALTER TRIGGER omra.btka062nhh ENABLE;
