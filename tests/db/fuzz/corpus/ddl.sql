create table omra.t1 (a number(10,2) default 0 not null, b varchar2(20 char) unique, c char(3), d date default sysdate, e clob, constraint t1_pk primary key (a));
create unique index omra.t1_i on omra.t1 (b desc, c);
create sequence omra.s1 start with 5 increment by 2 nocache;
create or replace trigger omra.t1_bt before insert or update on omra.ka000hed for each row begin :new.desc_000 := upper(:old.desc_000); end;
/
alter trigger omra.ka000hed_bt disable;
drop table omra.t1 cascade constraints purge;
create user x identified by "Geslo" default tablespace users quota unlimited on users;
