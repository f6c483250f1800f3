-- A database that hosts two installations of the served application: OMRA/RAVIDO and OMRA2/RAVIDO2,
-- listed in ARDO_UTIL.ARDO_INSTALATIONS. Built by scripts/make-samples.sh as:
--     served.sql + source.sql            (ARDO_UTIL and the first installation, with the source's rows)
--     multi.sql                          (this script: the second installation's users and the list)
--     installation.sql and target.sql run with --map OMRA=OMRA2 --map RAVIDO=RAVIDO2
-- The marker file schema/vecInstalacij names the alias MULTI as hosting several installations; copy it
-- into the working directory of the program.
-- The passwords are those of the sample only.

CREATE USER omra2 IDENTIFIED BY OMRA2_SAMPLE;
CREATE USER ravido2 IDENTIFIED BY RAVIDO2_SAMPLE;
-- The second installation's users write their run-log rows and read the installations list (their own row
-- at an interactive login).
GRANT SELECT, INSERT ON ardo_util.ardo_kvt TO omra2, ravido2;
GRANT SELECT ON ardo_util.ardo_instalations TO omra2;

INSERT INTO ardo_util.ardo_instalations (username, instance, user_omra, pass_omra, user_ravido, pass_ravido, userindex, lastscriptstatus)
  VALUES ('OMRA', 'MULTI', 'OMRA', 'OMRA_SAMPLE', 'RAVIDO', 'RAVIDO_SAMPLE', 1, 'OK');
INSERT INTO ardo_util.ardo_instalations (username, instance, user_omra, pass_omra, user_ravido, pass_ravido, userindex, lastscriptstatus)
  VALUES ('OMRA2', 'MULTI', 'OMRA2', 'OMRA2_SAMPLE', 'RAVIDO2', 'RAVIDO2_SAMPLE', 2, NULL);

COMMIT;
