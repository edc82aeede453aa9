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
    libelle text DEFAULT 'sans titre, (vide)'::text,
    date_cde date NOT NULL,
    livraison timestamp without time zone,
    montant numeric(10,2),
    "dateFin" date,
    maj timestamp with time zone,
    note text
);


ALTER TABLE public.commande OWNER TO postgres;

--
-- Name: COLUMN commande.libelle; Type: COMMENT; Schema: public; Owner: postgres
--

COMMENT ON COLUMN public.commande.libelle IS 'texte libre : virgules, (parenthèses) ; etc.';


--
-- Name: evenement; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.evenement (
    id integer NOT NULL,
    jour date,
    debut timestamp with time zone,
    titre character varying(100)
);


ALTER TABLE public.evenement OWNER TO postgres;

--
-- Name: journal; Type: TABLE; Schema: public; Owner: postgres
--

CREATE TABLE public.journal (
    id integer NOT NULL,
    message text,
    instant timestamp without time zone
);


ALTER TABLE public.journal OWNER TO postgres;

--
-- Data for Name: commande; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.commande VALUES (1, 'L''apostrophe et "guillemets"', '2004-03-29', '2004-02-29 23:59:59', 12.50, '2000-03-29', '2004-02-29 12:00:00+00', 'bissextile');
INSERT INTO public.commande VALUES (2, 'smiley :( sans fin', '2004-02-29', '2003-01-31 00:00:00', 0.00, '2004-04-30', NULL, 'fin de mois');
INSERT INTO public.commande VALUES (3, 'C:\', '2000-01-31', '2004-12-31 23:59:59', NULL, '2005-01-31', '1999-12-31 22:59:59+00', 'fin d''année');
INSERT INTO public.commande VALUES (4, 'ligne 1
ligne 2
ligne 3,', '2000-03-29', NULL, -1.50, NULL, NULL, NULL);
INSERT INTO public.commande VALUES (5, 'fin;', '2003-02-28', '2003-03-31 08:00:00', 3.14, '2003-02-28', NULL, ');');
INSERT INTO public.commande VALUES (6, 'VALUES (1, ''2004-01-31'');', '1850-07-01', '2004-05-17 10:30:00', 99.99, '2000-01-31', NULL, 'livrée le 2004-01-31');
INSERT INTO public.commande VALUES (7, ')(', '2005-01-31', '2000-01-31 12:34:56', 1.00, '2004-03-29', NULL, '((((');
INSERT INTO public.commande VALUES (8, 'été à Noël — ☃ 😀', '2001-02-01', '2001-01-01 00:00:00', 2.00, '2101-01-31', NULL, 'tab	ici');
INSERT INTO public.commande VALUES (9, '', '2004-06-07', '2004-05-07 07:07:07', NULL, '2004-06-07', NULL, '');
INSERT INTO public.commande VALUES (10, 'a, b; c (d) ''e''
INSERT INTO commande VALUES (0,', '2024-02-29', '2024-02-29 00:00:01', 7.00, '2023-03-28', NULL, 'fin (
);');
INSERT INTO public.commande VALUES (101, 'Commande n°1 (ouverte', '2000-02-17', '2000-02-29 00:16:37', 1.25, '2000-03-29', NULL, 'livrée le 2000-01-17');
INSERT INTO public.commande VALUES (102, 'Commande n°2 :(', '2000-03-03', '2000-03-31 00:33:14', 2.50, '2000-04-30', NULL, 'livrée le 2000-02-03');
INSERT INTO public.commande VALUES (103, 'Commande n°3, virgule; point-virgule', '2000-03-20', '2000-04-30 00:49:51', 3.75, '2000-05-30', NULL, 'livrée le 2000-02-20');
INSERT INTO public.commande VALUES (104, 'Commande n°4 \ barre', '2000-04-08', '2000-05-31 01:06:28', 5.00, '2000-06-30', NULL, NULL);


--
-- Data for Name: evenement; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.evenement VALUES (2, '2004-02-29', '2004-01-31 23:59:59.999+00', 'fin de janvier');
INSERT INTO public.evenement VALUES (3, NULL, NULL, NULL);
INSERT INTO public.evenement VALUES (4, '2000-03-29', '2000-02-29 00:00:00.001+00', 'bissextile');


--
-- Data for Name: journal; Type: TABLE DATA; Schema: public; Owner: postgres
--

INSERT INTO public.journal VALUES (1, 'démarrage le 2004-02-29', '2004-02-29 10:00:00');
INSERT INTO public.journal VALUES (2, 'C:\', NULL);


--
-- Name: commande commande_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.commande
    ADD CONSTRAINT commande_pkey PRIMARY KEY (id);


--
-- Name: evenement evenement_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.evenement
    ADD CONSTRAINT evenement_pkey PRIMARY KEY (id);


--
-- Name: journal journal_pkey; Type: CONSTRAINT; Schema: public; Owner: postgres
--

ALTER TABLE ONLY public.journal
    ADD CONSTRAINT journal_pkey PRIMARY KEY (id);


--
-- PostgreSQL database dump complete
--


