--------------------------------------------------------
--  File created - Friday-March-01-2024   
--------------------------------------------------------
--------------------------------------------------------
--  DDL for Table EMP
--------------------------------------------------------

  CREATE TABLE "SCOTT"."EMP" 
   (	"EMPNO" NUMBER(4,0), 
	"ENAME" VARCHAR2(10 BYTE), 
	"HIREDATE" DATE, 
	"DEPART" TIMESTAMP (6), 
	"COMM" NUMBER(7,2)
   ) SEGMENT CREATION IMMEDIATE 
  PCTFREE 10 PCTUSED 40 INITRANS 1 MAXTRANS 255 
 NOCOMPRESS LOGGING
  STORAGE(INITIAL 65536 NEXT 1048576 MINEXTENTS 1 MAXEXTENTS 2147483645
  PCTINCREASE 0 FREELISTS 1 FREELIST GROUPS 1
  BUFFER_POOL DEFAULT FLASH_CACHE DEFAULT CELL_FLASH_CACHE DEFAULT)
  TABLESPACE "USERS" ;
--------------------------------------------------------
--  DDL for Table CONGE
--------------------------------------------------------

  CREATE TABLE "SCOTT"."CONGE" 
   (	"EMPNO" NUMBER(4,0), 
	"DEBUT" DATE, 
	"MOTIF" VARCHAR2(40 BYTE)
   ) SEGMENT CREATION IMMEDIATE 
  TABLESPACE "USERS" ;
REM INSERTING into SCOTT.EMP
SET DEFINE OFF;
Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE,DEPART,COMM) values ('7369','SMITH',to_date('31-JAN-04','DD-MON-RR'),to_timestamp('05/06/15 18:00:00,000000000','DD/MM/RR HH24:MI:SSXFF'),null);
Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE,DEPART,COMM) values ('7499','ALLEN',to_date('17-DEC-80','DD-MON-RR'),to_timestamp('31/01/04 23:59:59,500000000','DD/MM/RR HH24:MI:SSXFF'),'300');
Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE,DEPART,COMM) values ('7521','WARD',to_date('31-dec-99','DD-MON-RR'),null,'500');
Insert into SCOTT.EMP (EMPNO,ENAME,HIREDATE,DEPART,COMM) values ('7566','O''NEIL',null,to_timestamp('28/02/50 00:00:00,000000000','DD/MM/RR HH24:MI:SSXFF'),null);
REM INSERTING into SCOTT.CONGE
SET DEFINE OFF;
Insert into SCOTT.CONGE (EMPNO,DEBUT,MOTIF) values ('7369',to_date('01/01/21','DD/MM/RR'),'to_date(''01/01/21'',''DD/MM/RR'')');
Insert into SCOTT.CONGE (EMPNO,DEBUT,MOTIF) values ('7499',to_date('31/01/49','DD/MM/RR'),'fin de mois, 2049');
--------------------------------------------------------
--  DDL for Procedure NOTER
--------------------------------------------------------
set define off;

  CREATE OR REPLACE EDITIONABLE PROCEDURE "SCOTT"."NOTER" AS
BEGIN
  INSERT INTO SCOTT.CONGE (EMPNO, DEBUT, MOTIF) VALUES (0, to_date('31-DEC-99','DD-MON-RR'), 'modèle');
END;

/
