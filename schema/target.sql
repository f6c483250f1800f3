-- Sample rows of the TARGET installation: an older copy of the source that differs from it in every way
-- the refreshes tell apart: rows that are missing, rows with older and with newer time stamps, changed
-- descriptions, a department (RTG) that exists only inactive, codes that do not exist (tax DDV0, article
-- ART2), a code-list header (G34) that exists only inactive, a form that carries another source form's
-- number, links that the source no longer has (pruned by the groups refresh).
-- Run after served.sql, as the administrator: velaris-db run TARGET schema/target.sql
-- Keys are the target's own (small numbers), unrelated to the source's.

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

INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (1, 'LAB', 'Laboratorij', '1', to_date('10.01.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (2, 'INT', 'Interna', '1', to_date('10.01.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (3, 'KIR', 'Kirurgija', '1', to_date('10.01.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kr031org (sifra031, code_031, desc_031, stat_031, datumipl, user_ipl) VALUES (4, 'RTG', 'Rentgen (zaprt)', '0', to_date('10.01.2023','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka010res (sifra010, code_010, desc_010, stat_010) VALUES (1, 'ART1', 'Reagent', '1');

INSERT INTO omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) VALUES (1, 'DDV22', 'Splošna stopnja', 22, '1');
INSERT INTO omra.pr170dk0 (sifra170, code_170, desc_170, stop_170, stat_170) VALUES (2, 'DDV95', 'Znižana stopnja', 9.5, '1');

INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, datumipl, user_ipl)
  VALUES (11, 'S001', 'L', 'Odvzem krvi (star opis)', 1, 1, to_date('01.01.2020','DD.MM.YYYY'), 1, '1', to_date('15.01.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka011nhc (sifra011, code_011, type_011, opis_011, kol__011, sifra170, datod011, sifra010, stat_011, datumipl, user_ipl)
  VALUES (12, 'S004', 'K', 'Posvet', 1, 1, to_date('01.01.2020','DD.MM.YYYY'), NULL, '1', to_date('15.01.2023','DD.MM.YYYY'), 'ADMIN');

-- Code lists: ZDR changed, POS equal, G34 only inactive, NOV1 missing.
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('ZDR', 2, 'Zdravniki (stari opis)', 'S', 'LAB', NULL, NULL, NULL, '1', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('POS', 2, 'Posebnosti vzorca', 'S', 'LAB', NULL, NULL, NULL, '1', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka000hed (sifra000, dol__000, desc_000, type_000, prod1000, prod2000, prod3000, prod4000, stat_000, datumipl, user_ipl)
  VALUES ('G34', 4, 'Spol (ukinjen)', 'S', NULL, NULL, NULL, NULL, '0', to_date('05.03.2020','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (1, 'ZDR', '001', 'Dr. Črtomir Žagar', 'dr. med.', '1', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (2, 'ZDR', '002', 'Dr. Špela Šuštar ', 'spec. lab. med.', '1', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (3, 'ZDR', '003', 'Dr. Ana Novak', NULL, '0', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (4, 'POS', 'HEM', 'Hemoliza', 'vzorec ponoviti', '1', to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.kg000ss0 (id___000, sifra000, kljuc000, opis_000, opis1000, stat_000, datumipl, user_ipl) VALUES (5, 'G34', 'M', 'Moski', 'spol', '0', to_date('05.03.2020','DD.MM.YYYY'), 'ADMIN');

-- Report forms: the hematology form under the local number 7, differing; a local form carrying number 41.
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (7, 'Izvid hematologije', 5, 20, 0, 0, '1', NULL, 'HEM', 'IZVID', 'hematologija.rpt', 'D', NULL, 'kopij=1', to_date('01.02.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka900rep (sifra900, desc_900, left_900, top_900, relx_900, rely_900, stat_900, sifrax03, code_900, class900, name_900, activ900, name2900, param900, datumipl, user_ipl)
  VALUES (41, 'Lokalni obrazec', 0, 0, 0, 0, '1', NULL, 'LOK', 'IZVID', 'lokalni.rpt', 'D', NULL, NULL, to_date('01.02.2022','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (7, 71, 'Priimek in ime', 'T', 10, 30, 40, NULL, 'Arial 10', NULL, 1, '1', NULL, 'ime pacienta', 'R1');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (7, 72, 'Datum odvzema', 'D', 10, 40, 10, 'DD.MM.YY', 'Arial 8', NULL, 2, '1', NULL, NULL, 'R2');
INSERT INTO omra.ka901rat (sifra900, sifra901, desc_901, type_901, axisx901, axisy901, leng_901, pict_901, font_901, cond_901, ordin901, stat_901, deflt901, info901, ratid901)
  VALUES (41, 73, 'Lokalno polje', 'T', 0, 0, 10, NULL, NULL, NULL, 1, '1', NULL, NULL, NULL);

INSERT INTO omra.ka902rpr (sifra902, sifra900, desc_902, init_902, left_902, top__902, relx_902, rely_902, stat_902, datumipl, user_ipl)
  VALUES (91, 7, 'Glava', 'okvir=1', 0, 0, 200, 30, '1', to_date('01.02.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka902rpr (sifra902, sifra900, desc_902, init_902, left_902, top__902, relx_902, rely_902, stat_902, datumipl, user_ipl)
  VALUES (92, 41, 'Glava', NULL, 0, 0, 100, 10, '1', to_date('01.02.2022','DD.MM.YYYY'), 'ADMIN');

-- Parameters: the printer exists (with other values); the language exists only inactive, so inserting
-- the source's one is refused and rolled back with its values; the hemoglobin limits are missing.
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (1, 'LAB', 'IZPIS', 'TISKALNIK', 'Tiskalnik', '0000', 'P1', NULL, '1', to_date('01.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka007par (sifra007, app__007, class007, attr_007, desc_007, depen007, pcode007, descl007, stat_007, datumipl, user_ipl)
  VALUES (2, 'SYS', 'JEZIK', 'PRIVZETI', 'Jezik (ukinjen)', '0000', NULL, NULL, '0', to_date('01.03.2020','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.pr107par (sifra107, sifra007, app__007, class007, attr_007, depen107, wksid107, sifrax31, userdef1, val1_107, tip__x31, stat_107, datumipl, user_ipl)
  VALUES (11, 1, 'LAB', 'IZPIS', 'TISKALNIK', '0000', NULL, NULL, NULL, 'LOKALNI-TISKALNIK', 'T', '1', to_date('01.03.2022','DD.MM.YYYY'), 'ADMIN');

-- Laboratory tests: HB older and with another description; GLU, KKS, ERI, CIK1 present; LEU, CIK2 and
-- BOD missing.
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (51, 'HB', 'g/L', 'N', NULL, 'L', 'D', 'Hemoglobin (star)', '1', NULL, NULL, 'HB', NULL, 2, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (52, 'GLU', 'mmol/L', 'N', NULL, 'L', 'D', 'Glukoza', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (53, 'KKS', NULL, 'S', NULL, 'S', 'D', 'Krvna slika', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (54, 'ERI', '10^12/L', 'N', NULL, 'L', 'D', 'Eritrociti', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka055hc0 (sifra055, code_055, konc_055, stru_055, sifra000, type_055, valid055, desc_055, stat_055, info_055, crit_055, cotx_055, cotxd055, cotxl055, datumipl, user_ipl)
  VALUES (55, 'CIK1', NULL, 'S', NULL, 'S', 'D', 'Ciklični test ena', '1', NULL, NULL, NULL, NULL, NULL, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');

-- HB's definition is newer here than at the source (rule Different still overwrites it).
INSERT INTO omra.ka055lab (sifra055, izvid055, ssif_gp1, ref__055, refmi055, refma055, vrmin055, vrmax055, vred_055, tol__055, opoz_055, prev_055, stizp055, stdec055, resul055, sifra031, sifra, instru, instr, lab, ulab, tip_izpis, sk_izpis, rsifra, pike, red, vklop, rmimo055, rmamo055, rmize055, rmaze055, sifra069, datumipl, user_ipl)
  VALUES (51, 'I1', 'GP1', '115-165', 115, 165, 30, 250, NULL, 2, 5, NULL, '1', 1, 'N', 1, 1, 2, 3, 1, 1, 1, 10, 'HB1', 0, 1, 1, NULL, NULL, NULL, NULL, 5, to_date('06.06.2024 10:00:00','DD.MM.YYYY HH24:MI:SS'), 'LOKALNI');
INSERT INTO omra.ka062nhh (sifra062, sifra055, sifra011, kol1_062, stat_062, datumipl, user_ipl) VALUES (21, 53, 11, 1.5, '1', to_date('05.03.2024','DD.MM.YYYY'), 'LOKALNI');

-- Analysis definitions: POR with an older document; AND and BOD missing.
INSERT INTO omra.i_xml_x03 (sifrax03, type_x03, xml__003, stat_x03, datumipl, user_ipl)
  VALUES (31, 'XML', '<?xml version="1.0" encoding="UTF-8"?><analiza ime="POR"><naslov>Stara različica</naslov></analiza>', '1', to_date('12.02.2022','DD.MM.YYYY'), 'ANA');
INSERT INTO omra.pr908cxr (sifra908, sifrd908, sifra055, sifrax03, desc_908, type_908, filtr908, date_908, stat_908, datumipl, user_ipl, code_908)
  VALUES (81, 1, 51, 31, 'Porazdelitev hemoglobina', 'P', NULL, to_date('01.02.2022','DD.MM.YYYY'), '1', to_date('12.02.2022','DD.MM.YYYY'), 'ANA', 'POR');

-- Palettes: P1 exists with another description and one of its three services.
INSERT INTO omra.ka116pal (sifra116, code_116, desc_116, serv_116, stat_116, sifra031, datumipl, user_ipl) VALUES (21, 'P1', 'Paleta lab (star opis)', 'D', '1', 1, to_date('20.02.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po116nhc (idpo_116, sifra116, sifra011) VALUES (22, 21, 11);

-- Groups: G1 older (updated), G2 newer (left alone), G3 missing; activity A1 older, A2 equal, A3 and A4
-- missing, X9 only here. G1's links to X9 and to KIR exist only here and are pruned.
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (61, 'Hematologija (star)', '1', 'G1', 'N', 'H', '1', NULL, to_date('05.03.2024 09:00:00','DD.MM.YYYY HH24:MI:SS'), 'ADMIN');
INSERT INTO omra.ka061grp (sifra061, desc_061, level231, code_061, empty061, type_061, stat_061, sifra038, datumipl, user_ipl) VALUES (62, 'Biokemija (lokalno)', '1', 'G2', 'N', 'L', '1', NULL, to_date('07.07.2024','DD.MM.YYYY'), 'LOKALNI');

INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, opis_060, traj_060, sifra031, stat_060, datumipl, user_ipl) VALUES (601, 'A1', 'L', 'Odvzem krvi', 5, 1, '1', to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, opis_060, traj_060, sifra031, stat_060, datumipl, user_ipl) VALUES (602, 'A2', 'K', 'Internistični pregled', 30, 2, '1', to_date('05.03.2024','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka060ak0 (sifra060, code_060, tip__060, opis_060, traj_060, sifra031, stat_060, datumipl, user_ipl) VALUES (609, 'X9', 'L', 'Lokalna aktivnost', 5, 1, '1', to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');

INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (611, 61, 601, to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061grp (idpo_061, sifra061, sifra060, datumipl, user_ipl) VALUES (612, 61, 609, to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (621, 61, 1, '1', 'N', 'HEM', to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po061spg (idpo_061, sifra061, sifra031, ordr_061, perf_061, labg_061, datumipl, user_ipl) VALUES (622, 61, 3, '3', 'N', NULL, to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.po065hc0 (idpo_065, sifra061, sifra055, ordin065, card_065, datumipl, user_ipl) VALUES (651, 61, 51, 1, 1, to_date('08.08.2024','DD.MM.YYYY'), 'LOKALNI');
INSERT INTO omra.po055shc (idpo_055, sifra055, sifna055, ordin055, card_055, datumipl, user_ipl) VALUES (551, 51, 53, 1, 1, to_date('05.03.2022','DD.MM.YYYY'), 'ADMIN');
INSERT INTO omra.ka062nhc (sifra062, sifra060, sifra011, kol1_062, stat_062, datumipl, user_ipl) VALUES (631, 601, 11, 1, '1', to_date('05.03.2023','DD.MM.YYYY'), 'ADMIN');

-- Groups 023: Z1 older, Z2 missing.
INSERT INTO omra.ka023grp (sifra023, code_023, desc_023, type_023, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (23, 'Z1', 'Skupina 023 (star opis)', 'H', '1', 'ADMIN', 'ADMIN', to_date('05.03.2023','DD.MM.YYYY'), to_date('01.01.2023','DD.MM.YYYY'));
INSERT INTO omra.po011hc0 (idpo_011, sifra023, sifra055, ordin011, card_011, inf__011, stat_011, user_ipl, user_cre, datumipl, datumcre) VALUES (231, 23, 51, 1, 1, 'star', '1', 'ADMIN', 'ADMIN', to_date('05.03.2023','DD.MM.YYYY'), to_date('01.01.2023','DD.MM.YYYY'));
INSERT INTO omra.po023grp (idpo_023, sifra023, sifra011, stat_023, user_cre, user_ipl, datumipl, datumcre) VALUES (232, 23, 11, '1', 'ADMIN', 'ADMIN', to_date('05.03.2023','DD.MM.YYYY'), to_date('01.01.2023','DD.MM.YYYY'));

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
