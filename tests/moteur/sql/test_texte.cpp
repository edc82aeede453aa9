// Primitives de texte du lecteur SQL : les scripts sont des octets, seules les lettres ASCII
// changent de casse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "moteur/sql/LexeurNoms.h"
#include "moteur/texte/Texte.h"
#include "moteur/texte/TexteAffichable.h"

namespace morvelle {
namespace {

using namespace std::string_view_literals;

// Fixes the byte-level behaviour of the text helpers: trimming, ASCII upper-casing, caseless
// comparison and search, keys made from SQL names, and escaping for a terminal. Helpers with many
// edge cases are driven by tables: a struct holds the input and the expected result, a PrintTo
// names the case in failures, and a parameterised fixture runs one test per entry. The others are
// checked by direct calls. No state passes between tests.
struct CasRognage {
  const char* nom;
  // Views rather than C strings, so that a text may contain NUL; such a case must use the sv
  // suffix, because building a view from a plain literal stops at the first NUL.
  std::string_view texte;
  std::string_view gauche;
  std::string_view droite;
  std::string_view deuxCotes;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasRognage& cas, std::ostream* os) { *os << cas.nom; }

class Rognage : public testing::TestWithParam<CasRognage> {};

TEST_P(Rognage, OteLesOctetsDeCode32OuMoins) {
  const CasRognage& c = GetParam();
  EXPECT_EQ(RognerGauche(c.texte), c.gauche);
  EXPECT_EQ(RognerDroite(c.texte), c.droite);
  EXPECT_EQ(Rogner(c.texte), c.deuxCotes);
}

// Literals are cut after \x1f because a hexadecimal escape takes every hex digit that follows, and
// the "ab" of the text would be absorbed. The high-byte case also guards against comparing a plain
// char with 32: where char is signed, \xa0 is negative and would be trimmed as a blank.
INSTANTIATE_TEST_SUITE_P(
    Texte, Rognage,
    testing::Values(CasRognage{"espaces", "  ab c  ", "ab c  ", "  ab c", "ab c"},
                    CasRognage{"tabulation_CR_LF", "\t\r\nab\t\r\n", "ab\t\r\n", "\t\r\nab", "ab"},
                    CasRognage{"NUL_et_controles",
                               "\0\x01\x1f"
                               "ab\0"sv,
                               "ab\0"sv,
                               "\0\x01\x1f"
                               "ab"sv,
                               "ab"},
                    CasRognage{"que_des_blancs", " \t\x1f ", "", "", ""}, CasRognage{"vide", "", "", "", ""},
                    // Les octets d'un caractère accentué (UTF-8 ou ANSI) dépassent 127 : jamais des blancs.
                    CasRognage{"octets_hauts_gardes", "\xc3\xa9t\xc3\xa9\xa0", "\xc3\xa9t\xc3\xa9\xa0",
                               "\xc3\xa9t\xc3\xa9\xa0", "\xc3\xa9t\xc3\xa9\xa0"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The result is an index into the whole text, not an offset from the start: "ab c" read from 2
// gives 3. When only blanks remain it is the text's length, 4 for "ab  ", so a caller must test
// for the end before reading that byte.
TEST(Texte, SauterBlancsDonneLaPositionDuPremierNonBlanc) {
  EXPECT_EQ(SauterBlancs(" \t\x1f"
                         "ab c",
                         0),
            3u);
  EXPECT_EQ(SauterBlancs("ab c", 2), 3u);
  EXPECT_EQ(SauterBlancs("ab  ", 2), 4u);
  EXPECT_EQ(SauterBlancs("", 0), 0u);
}

// The input mixes accents in UTF-8 with lone \xe9 bytes. The t between them is still raised, the
// accent bytes are untouched, and the length stays the same, so positions found in the upper-cased
// text are valid in the original.
TEST(Texte, MajusculeNeChangeQueLesLettresAscii) {
  const std::string texte = "insert Into t_1 VALUES ('été', \xe9t\xe9, [x]{z})";
  std::string maj;
  for (char c : texte) maj.push_back(Majuscule(c));
  EXPECT_EQ(maj, "INSERT INTO T_1 VALUES ('\xc3\xa9T\xc3\xa9', \xe9T\xe9, [X]{Z})");
  EXPECT_EQ(maj.size(), texte.size());
}

// CommencePar compares a bare prefix: it accepts "InSeRtX", so it does not prove that a whole word
// was read, and it does not skip leading blanks.
TEST(Texte, ComparaisonsSansCasseAscii) {
  EXPECT_TRUE(CommencePar("insert into t", "INSERT"));
  EXPECT_TRUE(CommencePar("InSeRtX", "INSERT"));
  EXPECT_FALSE(CommencePar("inser", "INSERT"));
  EXPECT_FALSE(CommencePar(" insert", "INSERT"));
  EXPECT_TRUE(EgalSansCasse("Commande", "COMMANDE"));
  EXPECT_FALSE(EgalSansCasse("Commande", "Commandes"));
  // É et é ne sont pas des lettres ASCII : ils restent différents.
  EXPECT_FALSE(EgalSansCasse("\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"));
}

// The second argument must be exactly one character; an empty or longer one gives 0, even for "(("
// searched in itself.
TEST(Texte, CompterCarNeCompteQuUnCaractereUnique) {
  EXPECT_EQ(CompterCar("(a(b)c)(", "("), 3u);
  EXPECT_EQ(CompterCar("(a(b)c)(", ")"), 2u);
  EXPECT_EQ(CompterCar("((", "(("), 0u);
  EXPECT_EQ(CompterCar("((", ""), 0u);
  EXPECT_EQ(CompterCar("", "("), 0u);
}

struct CasCle {
  const char* nom;
  std::string_view nomEcrit;
  std::string_view cle;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasCle& cas, std::ostream* os) { *os << cas.nom; }

class CleDeNom : public testing::TestWithParam<CasCle> {};

// Both ways of getting a key must agree: CleNom returns it, CalculerCle writes it into the
// caller's string, which must be overwritten and not appended to.
TEST_P(CleDeNom, SansGuillemetsNiCasseAscii) {
  EXPECT_EQ(CleNom(GetParam().nomEcrit), GetParam().cle);
  // La même clé dans une chaîne qui resservira, quoi qu'elle contienne déjà.
  std::string cle = "reste d'une clé précédente";
  CalculerCle(GetParam().nomEcrit, cle);
  EXPECT_EQ(cle, GetParam().cle);
}

// Each part loses its quoting and a doubled closing mark counts as one: "a""b" gives A"B, `c``d`
// gives C`D and [e]]f] gives E]F, joined by the dots outside the quotes. Blanks around the name
// go, those inside quotes stay.
INSTANTIATE_TEST_SUITE_P(Texte, CleDeNom,
                         testing::Values(CasCle{"nu", "Commande", "COMMANDE"},
                                         CasCle{"guillemets", "\"Commande\"", "COMMANDE"},
                                         CasCle{"accents_graves", "`commande`", "COMMANDE"},
                                         CasCle{"crochets", "[Commande]", "COMMANDE"},
                                         CasCle{"schema_cite", "public.\"Commande\"", "PUBLIC.COMMANDE"},
                                         CasCle{"blancs_autour", " \tdateCde \t", "DATECDE"},
                                         CasCle{"blanc_dans_le_nom_cite", "\"date cde\"", "DATE CDE"},
                                         CasCle{"quotes_doublees", "\"a\"\"b\".`c``d`.[e]]f]", "A\"B.C`D.E]F"},
                                         CasCle{"point_dans_un_nom_cite", "\"a.b\"", "A.B"},
                                         CasCle{"accent_garde",
                                                "\"Ann\xc3\xa9"
                                                "e\"",
                                                "ANN\xc3\xa9"
                                                "E"}),
                         [](const auto& info) { return std::string(info.param.nom); });

// Matches inside a word count, so "date_values" gives 5; ChercherMot is the one that wants whole
// words. With a start of 1 the first "values" is passed over and the answer, 7, is still counted
// from the beginning of the text. An empty search gives npos, unlike std::string_view::find, which
// would give 0.
TEST(Texte, ChercherSansCasseTrouveAussiDansUnMot) {
  constexpr auto npos = std::string_view::npos;
  EXPECT_EQ(ChercherSansCasse("insert into t values (1)", "VALUES"), 14u);
  EXPECT_EQ(ChercherSansCasse("date_values", "VALUES"), 5u);
  EXPECT_EQ(ChercherSansCasse("values values", "VALUES", 1), 7u);
  EXPECT_EQ(ChercherSansCasse("value", "VALUES"), npos);
  EXPECT_EQ(ChercherSansCasse("abc", ""), npos);
}

struct CasMot {
  const char* nom;
  std::string_view texte;
  std::string_view mot;
  // Index of the first whole-word match, or npos when there is none.
  std::size_t position;
};

// Nom du cas dans les messages d'échec, au lieu de ses octets.
void PrintTo(const CasMot& cas, std::ostream* os) { *os << cas.nom; }

class ChercheMot : public testing::TestWithParam<CasMot> {};

TEST_P(ChercheMot, MotEntierSeulement) {
  EXPECT_EQ(ChercherMot(GetParam().texte, GetParam().mot), GetParam().position);
}

constexpr auto aucun = std::string_view::npos;

// An underscore or a letter next to the match makes it part of a longer word, while a parenthesis
// or tab does not. A rejected match must not stop the search: in souligne_colle the one inside
// date_values is refused and the keyword is found at 28.
INSTANTIATE_TEST_SUITE_P(
    Texte, ChercheMot,
    testing::Values(CasMot{"mot_isole", "create table t (a date)", "TABLE", 7},
                    CasMot{"tablespace_n_est_pas_table", "CREATE TABLESPACE TS1", "TABLE", aucun},
                    CasMot{"mytable_n_est_pas_table", "CREATE VIEW V AS SELECT A FROM MYTABLE;", "TABLE", aucun},
                    CasMot{"souligne_colle", "insert into t (date_values) values (1)", "VALUES", 28},
                    CasMot{"suivi_d_une_parenthese", "insert into t values(1)", "VALUES", 14},
                    CasMot{"tabulations_autour", "CREATE\tTABLE\tT", "TABLE", 7},
                    CasMot{"en_tete_du_texte", "VALUES (1)", "VALUES", 0},
                    CasMot{"en_fin_du_texte", "INSERT INTO valuesx VALUES", "VALUES", 20}),
    [](const auto& info) { return std::string(info.param.nom); });

// Ce qui va vers un terminal : contrôles C0, DEL et C1 (en UTF-8 ou sur 8 bits) écrits \xHH,
// l'UTF-8 et les lettres Latin-1 gardés.
TEST(Texte, TexteAffichableEchappeCeQuiNEstPasDuTexte) {
  struct Cas {
    const char* nom;
    std::string_view octets;
    std::string_view affiche;
  };
  // Valid UTF-8 is kept whole unless it encodes a C1 control: \xc2\x9b is escaped, \xc2\xa0 is
  // not. In a malformed sequence each byte is judged alone: 80 to 9F are escaped and A0 upwards
  // kept, so \xed\xa0\x80 loses only its last byte to an escape. CR and LF get the short forms \r
  // and \n, the other controls two upper-case hex digits.
  for (const Cas& c : {
           Cas{"ascii", "Table.col 'x'", "Table.col 'x'"},
           Cas{"sauts de ligne", "a\r\nb", "a\\r\\nb"},
           Cas{"échappement du terminal", "\x1b]0;titre\x07\x1b[2J", "\\x1B]0;titre\\x07\\x1B[2J"},
           Cas{"tabulation, nul et DEL", "a\tb\0c\x7f"sv, "a\\x09b\\x00c\\x7F"},
           Cas{"UTF-8 gardé", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
               "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
           Cas{"contrôle C1 en UTF-8",
               "\xc2\x9b"
               "2J \xc2\xa0",
               "\\xC2\\x9B2J \xc2\xa0"},
           Cas{"lettre Latin-1 gardée", "caf\xe9", "caf\xe9"},
           Cas{"CSI sur 8 bits",
               "\x9b"
               "2J",
               "\\x9B2J"},
           Cas{"forme trop longue d'un C1", "\xc0\x9b", "\xc0\\x9B"},
           Cas{"séquence coupée en fin", "a\xe2\x82", "a\xe2\\x82"},
           Cas{"demi-paire UTF-16", "\xed\xa0\x80", "\xed\xa0\\x80"},
       }) {
    // All cases run in one test, so without this trace a failure would not say which entry caused
    // it.
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(TexteAffichable(c.octets), c.affiche);
  }
}

}  // namespace
}  // namespace morvelle
