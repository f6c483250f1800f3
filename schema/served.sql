-- The served database of one installation, empty: the schema users, the utility schema ARDO_UTIL with the
-- run-log and installations tables and the rollback-segment switch, and (through installation.sql) the
-- tables, routines and audit triggers of schema OMRA. Run it as the database's administrator on a new
-- embedded database:
--     velaris-db create SOURCE && velaris-db run SOURCE schema/served.sql
-- Then source.sql or target.sql fill it with sample rows.
--
-- The passwords below belong to the sample installations only (they are upper case because the script
-- command CONNECT upper-cases its arguments). A real installation sets its own.

CREATE USER omra IDENTIFIED BY OMRA_SAMPLE;
CREATE USER ravido IDENTIFIED BY RAVIDO_SAMPLE;
CREATE USER ardo_util IDENTIFIED BY ARDO_SAMPLE;

-- One row per refresh run (kind, error mark "N"/"D", duration in seconds).
CREATE TABLE ardo_util.ardo_kvt (
  datumkvt   DATE NOT NULL,
  user_kvt   VARCHAR2(30),
  vrstakvt   VARCHAR2(60),
  napakekvt  CHAR(1),
  izvajakvt  NUMBER(10)
);

-- One row per installation hosted by this database; the passwords of the schema users are kept in clear,
-- as the installation's scripts read them.
CREATE TABLE ardo_util.ardo_instalations (
  username          VARCHAR2(30) NOT NULL,
  instance          VARCHAR2(30),
  user_omra         VARCHAR2(30),
  pass_omra         VARCHAR2(30),
  user_ravido       VARCHAR2(30),
  pass_ravido       VARCHAR2(30),
  userindex         NUMBER(4),
  lastscriptstatus  VARCHAR2(200),
  CONSTRAINT ardo_instalations_uk UNIQUE (username)
);

-- Puts the large rollback segment ONLINE or OFFLINE; an unknown segment name or state raises an error.
CREATE OR REPLACE PROCEDURE ardo_util.activateLARGERB(p_segment IN VARCHAR2, p_state IN VARCHAR2)
LANGUAGE BUILTIN 'LARGE_RB_SWITCH';
/
-- The segments it knows: the embedded engine keeps them in its routine table SYS.VELARIS_RB_SEGMENTS.
INSERT INTO sys.velaris_rb_segments (segment_name, status) VALUES ('LARGERB', 'OFFLINE');

-- What the installation's users may do in ARDO_UTIL: read the run-log table (at login) and add a row per
-- refresh; read the installations list (an interactive login looks up its own row, an unattended run of
-- every installation reads them all; nobody but the administrator changes it); switch the rollback segment.
GRANT SELECT, INSERT ON ardo_util.ardo_kvt TO omra, ravido;
GRANT SELECT ON ardo_util.ardo_instalations TO omra;
GRANT EXECUTE ON ardo_util.activateLARGERB TO PUBLIC;

@installation.sql
