--
-- PostgreSQL database dump
--

\restrict H9hhjG59MS6b9dq7fvTYuMyn0uJAfdqeYe73grkR8fCVgynyodH4DRMnrwQjzSX

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;

--
-- Name: evenements; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.evenements (
    id integer NOT NULL,
    jour date,
    quand timestamp without time zone,
    zone timestamp with time zone,
    note text
);


ALTER TABLE public.evenements OWNER TO postgres;

--
-- Data for Name: evenements; Type: TABLE DATA; Schema: public; Owner: postgres
--

COPY public.evenements (id, jour, quand, zone, note) FROM stdin;
1	2004-02-29	2004-02-29 10:30:00	2004-02-29 10:30:00+00	fin de mois
2	2004-03-29	2004-03-29 23:59:59.123456	2004-03-29 06:30:00+00	ligne 1\nligne 2\ttab
3	\N	\N	\N	\N
4	2000-01-31	2000-01-31 00:00:00	2000-02-01 07:00:00+00	l'an 2000
\.


--
-- Name: evenements evenements_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.evenements
    ADD CONSTRAINT evenements_pkey PRIMARY KEY (id);


--
-- PostgreSQL database dump complete
--

\unrestrict H9hhjG59MS6b9dq7fvTYuMyn0uJAfdqeYe73grkR8fCVgynyodH4DRMnrwQjzSX

