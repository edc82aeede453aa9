--
-- PostgreSQL database dump
--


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
-- Name: commande; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.commande (
    id integer NOT NULL,
    libelle text,
    date_cde date NOT NULL,
    livraison timestamp without time zone,
    echeance date
);


ALTER TABLE public.commande OWNER TO postgres;

--
-- Name: TABLE commande; Type: COMMENT; Schema: public; Owner: postgres
--

COMMENT ON TABLE public.commande IS 'deux
lignes';


--
-- Name: commande_modele(); Type: FUNCTION; Schema: public; Owner: postgres
--

CREATE FUNCTION public.commande_modele() RETURNS void
    LANGUAGE sql
    BEGIN ATOMIC
 INSERT INTO public.commande (id, libelle, date_cde, livraison, echeance)
   VALUES (5000, 'modèle'::text, '1999-12-31'::date, NULL::timestamp without time zone, NULL::date);
END;


ALTER FUNCTION public.commande_modele() OWNER TO postgres;

--
-- Name: trace_commande(); Type: FUNCTION; Schema: public; Owner: postgres
--

CREATE FUNCTION public.trace_commande() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
  INSERT INTO audit VALUES (NEW.id, '2000-01-01');
  RETURN NEW;
END;
$$;


ALTER FUNCTION public.trace_commande() OWNER TO postgres;

--
-- Name: audit; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.audit (
    id integer NOT NULL,
    quand date
);


ALTER TABLE public.audit OWNER TO postgres;

--
-- Name: mesure; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.mesure (
    id integer NOT NULL,
    le date NOT NULL,
    valeur numeric(6,2)
)
PARTITION BY RANGE (le);


ALTER TABLE public.mesure OWNER TO postgres;

--
-- Name: mesure_2004_01; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.mesure_2004_01 (
    id integer NOT NULL,
    le date NOT NULL,
    valeur numeric(6,2)
);


ALTER TABLE public.mesure_2004_01 OWNER TO postgres;

--
-- Name: mesure_2004_02; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.mesure_2004_02 (
    id integer NOT NULL,
    le date NOT NULL,
    valeur numeric(6,2)
);


ALTER TABLE public.mesure_2004_02 OWNER TO postgres;

--
-- Name: mesure_2004_03; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.mesure_2004_03 (
    id integer NOT NULL,
    le date NOT NULL,
    valeur numeric(6,2)
);


ALTER TABLE public.mesure_2004_03 OWNER TO postgres;

--
-- Name: mesure_autres; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.mesure_autres (
    id integer NOT NULL,
    le date NOT NULL,
    valeur numeric(6,2)
);


ALTER TABLE public.mesure_autres OWNER TO postgres;

--
-- Name: mesure_2004_01; Type: TABLE ATTACH; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure ATTACH PARTITION public.mesure_2004_01 FOR VALUES FROM ('2004-02-01') TO ('2004-03-01');


--
-- Name: mesure_2004_02; Type: TABLE ATTACH; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure ATTACH PARTITION public.mesure_2004_02 FOR VALUES FROM ('2004-03-01') TO ('2004-04-01');


--
-- Name: mesure_2004_03; Type: TABLE ATTACH; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure ATTACH PARTITION public.mesure_2004_03 FOR VALUES FROM ('2004-04-01') TO ('2004-05-01');


--
-- Name: mesure_autres; Type: TABLE ATTACH; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure ATTACH PARTITION public.mesure_autres DEFAULT;


--
-- Data for Name: audit; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.audit VALUES (1, '2004-02-29') ON CONFLICT DO NOTHING;
INSERT INTO public.audit VALUES (2, '2004-03-29') ON CONFLICT DO NOTHING;


--
-- Data for Name: commande; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.commande VALUES (1, 'l''été (bis', '2004-02-29', '2004-02-15 10:30:00', '2004-04-30') ON CONFLICT DO NOTHING;
INSERT INTO public.commande VALUES (2, 'deux
lignes;', '2004-03-29', NULL, NULL) ON CONFLICT DO NOTHING;
INSERT INTO public.commande VALUES (3, 'C:\', '2004-01-31', '2004-01-01 00:00:00', '2004-02-29') ON CONFLICT DO NOTHING;
INSERT INTO public.commande VALUES (4, 'VALUES (1, ''2004-01-31'');', '2004-06-07', NULL, '2005-01-31') ON CONFLICT DO NOTHING;


--
-- Data for Name: mesure_2004_01; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.mesure_2004_01 VALUES (1, '2004-02-01', 1.50) ON CONFLICT DO NOTHING;
INSERT INTO public.mesure_2004_01 VALUES (2, '2004-02-29', 2.25) ON CONFLICT DO NOTHING;


--
-- Data for Name: mesure_2004_02; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.mesure_2004_02 VALUES (3, '2004-03-01', 3.00) ON CONFLICT DO NOTHING;
INSERT INTO public.mesure_2004_02 VALUES (4, '2004-03-29', 4.00) ON CONFLICT DO NOTHING;


--
-- Data for Name: mesure_2004_03; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.mesure_2004_03 VALUES (5, '2004-04-30', 5.50) ON CONFLICT DO NOTHING;


--
-- Data for Name: mesure_autres; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.mesure_autres VALUES (6, '2003-07-15', 6.00) ON CONFLICT DO NOTHING;
INSERT INTO public.mesure_autres VALUES (7, '2005-02-28', 7.00) ON CONFLICT DO NOTHING;


--
-- Name: commande commande_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.commande
    ADD CONSTRAINT commande_pkey PRIMARY KEY (id);


--
-- Name: mesure mesure_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure
    ADD CONSTRAINT mesure_pkey PRIMARY KEY (id, le);


--
-- Name: mesure_2004_01 mesure_2004_01_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure_2004_01
    ADD CONSTRAINT mesure_2004_01_pkey PRIMARY KEY (id, le);


--
-- Name: mesure_2004_02 mesure_2004_02_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure_2004_02
    ADD CONSTRAINT mesure_2004_02_pkey PRIMARY KEY (id, le);


--
-- Name: mesure_2004_03 mesure_2004_03_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure_2004_03
    ADD CONSTRAINT mesure_2004_03_pkey PRIMARY KEY (id, le);


--
-- Name: mesure_autres mesure_autres_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.mesure_autres
    ADD CONSTRAINT mesure_autres_pkey PRIMARY KEY (id, le);


--
-- Name: mesure_2004_01_pkey; Type: INDEX ATTACH; Schema: public; Owner: postgres
--

ALTER INDEX public.mesure_pkey ATTACH PARTITION public.mesure_2004_01_pkey;


--
-- Name: mesure_2004_02_pkey; Type: INDEX ATTACH; Schema: public; Owner: postgres
--

ALTER INDEX public.mesure_pkey ATTACH PARTITION public.mesure_2004_02_pkey;


--
-- Name: mesure_2004_03_pkey; Type: INDEX ATTACH; Schema: public; Owner: postgres
--

ALTER INDEX public.mesure_pkey ATTACH PARTITION public.mesure_2004_03_pkey;


--
-- Name: mesure_autres_pkey; Type: INDEX ATTACH; Schema: public; Owner: postgres
--

ALTER INDEX public.mesure_pkey ATTACH PARTITION public.mesure_autres_pkey;


--
-- Name: commande commande_trace; Type: TRIGGER; Schema: public; Owner: postgres
--

CREATE TRIGGER commande_trace AFTER INSERT ON public.commande FOR EACH ROW EXECUTE FUNCTION public.trace_commande();


--
-- PostgreSQL database dump complete
--


