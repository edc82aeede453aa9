// Le lexeur seul : jetons (genre, texte, ligne, fermeture) et texte de sortie (règles de lignes),
// pour chaque état — chaînes, noms cités, crochets, commentaires, ponctuation, fins de ligne,
// Ctrl-Z, données d'un bloc COPY. Chaque cas se lit en blocs de 1 à 8 octets et en blocs
// ordinaires : les jetons et la sortie ne dépendent pas de l'endroit où un bloc finit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "DossierTemporaire.h"
#include "moteur/fichiers/EcritureDeFond.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/sql/Lexeur.h"
#include "moteur/texte/TamponLecture.h"
#include "moteur/texte/TamponSortie.h"

namespace morvelle {
namespace {

using namespace std::string_literals;

// Les octets de contrôle se voient dans les messages d'échec.
std::string Montrer(std::string_view octets) {
  // Used on both the expected and the actual side, so that two outputs differing by one CR can be
  // told apart in a message. The token lists below are written in this form: a line feed inside a
  // string appears there as "\\n", two visible characters.
  std::string texte;
  for (char c : octets) {
    // Code 26 is Ctrl-Z, which has no usual escape in C++. Bytes not listed here, including those
    // above 127, pass through unchanged, so accented letters stay readable.
    if (c == '\n')
      texte += "\\n";
    else if (c == '\r')
      texte += "\\r";
    else if (c == '\t')
      texte += "\\t";
    else if (c == 26)
      texte += "^Z";
    else
      texte += c;
  }
  return texte;
}

// These words form the first part of each expected token, so changing one means changing the
// tables of cases too.
const char* NomGenre(TypeJeton type) {
  // No default branch: a compiler that checks enumerations can then point out a kind added later
  // and forgotten here.
  switch (type) {
    case TypeJeton::mot:
      return "mot";
    case TypeJeton::chaine:
      return "chaîne";
    case TypeJeton::cite:
      return "cité";
    case TypeJeton::crochet:
      return "crochet";
    case TypeJeton::commentaire:
      return "commentaire";
    case TypeJeton::ponctuation:
      return "ponctuation";
    case TypeJeton::finLigne:
      return "finLigne";
    case TypeJeton::champ:
      return "champ";
    case TypeJeton::finCopie:
      return "finCopie";
    case TypeJeton::finTexte:
      return "finTexte";
    case TypeJeton::terminateur:
      return "terminateur";
    case TypeJeton::commande:
      return "commande";
    case TypeJeton::attente:
      return "attente";
  }
  // Reached for a value that matches no case. The question mark fits no expected token, so the
  // comparison fails visibly.
  return "?";
}

// « genre texte », puis « (ouvert) » pour un jeton que la fin du texte a coupé, « ⇥ » pour un
// champ suivi d'une tabulation, « @N » hors de la ligne 1.
std::string Decrire(const Jeton& j, std::string_view texte) {
  std::string d = NomGenre(j.type);
  // These three kinds are described by their name alone. Their bytes are not lost to the test,
  // since Lire compares the text of every token with the original.
  if (j.type != TypeJeton::finLigne && j.type != TypeJeton::finTexte && j.type != TypeJeton::finCopie)
    d.append(" ").append(Montrer(texte));
  // An open token is still returned with all it has read: "[a" followed by a line break gives
  // "crochet [a (ouvert)".
  if (!j.ferme) d += " (ouvert)";
  // The tab belongs to no text, so this mark is what separates "1" followed by a tab from a "1"
  // that ends its line. An empty field followed by a tab gives "champ  ⇥", with two spaces around
  // the missing text.
  if (j.type == TypeJeton::champ && j.octet == '\t') d += " ⇥";
  if (j.ligne != 1) d.append("@").append(std::to_string(j.ligne));
  return d;
}

// The cases fill these fields by position, so their order is part of every table below. The two
// flags come last with defaults, which lets most cases stop at the output.
struct CasLexeur {
  const char* nom;
  std::string texte;
  std::vector<std::string> jetons;  // finTexte compris
  // Written out in full, with CR LF at each line end outside strings, even where the text read has
  // a single LF or no final line end.
  std::string sortie;               // le texte écrit
  // False makes the backslash an ordinary character: the string 'l\' is then complete.
  bool antislash = true;
  bool copie = false;  // les données d'un bloc COPY suivent la première fin de ligne
};

void PrintTo(const CasLexeur& cas, std::ostream* os) { *os << cas.nom; }

// What one pass yields. The passes with different block sizes must all give the same two values.
struct Lecture {
  std::vector<std::string> jetons;
  std::string sortie;
};

// Lit tout le texte comme le parcours : la fenêtre se remplit quand le lexeur attend, en gardant
// ce qu'il retient encore.
Lecture Lire(const test::DossierTemporaire& dossier, const CasLexeur& c, std::size_t bloc) {
  // Each object is built from those declared before it, so the order of the declarations matters,
  // and they are destroyed in the reverse order. The source and the output are opened before the
  // buffers that use them are built.
  Lecture l;
  SourceScript source(dossier.Chemin("texte.sql"));
  source.Ouvrir();
  TamponLecture entree(source, bloc);
  SortieScript sortie(dossier.Chemin("sortie.sql"));
  sortie.Ouvrir();
  EcritureDeFond ecriture(sortie);
  TamponSortie tampon(ecriture, entree);
  Lexeur lexeur(entree, &tampon);
  // Set before the first token is asked for, so the rule holds for the whole text.
  lexeur.FixerAntislash(c.antislash);
  bool copieLancee = false;
  std::uint64_t finPrecedente = 0;
  // The bound replaces an endless loop: a lexer that never reached finTexte would leave here and
  // fail on the comparison of tokens instead of blocking the run. Waits count as turns too, and
  // with blocks of one byte there are many of them, hence a bound far above the length of the
  // texts.
  for (int garde = 0; garde < 100000; ++garde) {
    const Jeton j = lexeur.Suivant();
    // A wait is not a token: the lexer needs more bytes to decide, for instance after the first
    // quote of '' at the end of a block. It is not recorded, since the number of waits depends on
    // the block size, and the same token is asked for again after the refill.
    if (j.type == TypeJeton::attente) {
      // The lexer and the output share the same window, and either may need the older bytes. The
      // output is told first how far the lexer holds back, then the lower of the two positions is
      // given to Remplir. Refilling with the lexer's position alone could drop bytes not yet
      // copied to the output.
      std::uint64_t garder = lexeur.retenue();
      tampon.AvantRemplissage(garder);
      garder = std::min(garder, tampon.copie());
      entree.Remplir(garder);
      continue;
    }
    // Les positions désignent les octets du texte, dans l'ordre.
    EXPECT_LE(finPrecedente, j.debut) << l.jetons.size();
    // An empty range is allowed: a COPY field with nothing in it has debut equal to fin, and so
    // does the end of the text.
    EXPECT_LE(j.debut, j.fin);
    EXPECT_LE(j.fin, c.texte.size());
    finPrecedente = j.fin;
    // A view, which owns nothing. It is used up within this turn, since Decrire copies it into a
    // string before the window can move.
    const std::string_view texte = lexeur.Texte(j);
    // debut and fin count from the start of the text and not from the window, so they can be
    // checked directly against the original whatever the block size. Lone CRs are still present in
    // this text, even though the output drops them.
    EXPECT_EQ(texte, std::string_view(c.texte).substr(j.debut, j.fin - j.debut));
    l.jetons.push_back(Decrire(j, texte));
    // The test plays the part of the caller here, since it is the caller that tells the lexer when
    // COPY data begins. That moment is the end of the header line, before the next token is read.
    // The flag makes it happen once: after "\." the line ends belong to SQL again and must not
    // start a second block.
    if (c.copie && !copieLancee && j.type == TypeJeton::finLigne) {
      lexeur.CommencerCopie();
      copieLancee = true;
    }
    if (j.type == TypeJeton::finTexte) break;
  }
  // Done after the last token, because whether a final CR LF is due depends on how the text ended:
  // "a -" gets one, while "a\n" and an empty text do not.
  tampon.Terminer(lexeur.derniereLigneOuverte());
  source.Fermer();
  sortie.Valider();
  // The file is read back only after the output has been finished and validated, so the comparison
  // bears on what was really written and not on the buffers.
  l.sortie = test::DossierTemporaire::Lire(dossier.Chemin("sortie.sql"));
  return l;
}

// The underscore keeps the fixture apart from the Lexeur class used in this same file. The groups
// of cases below are all instances of this one test.
class Lexeur_ : public testing::TestWithParam<CasLexeur> {};

TEST_P(Lexeur_, MemesJetonsEtMemeSortieQuelsQueSoientLesBlocs) {
  const CasLexeur& c = GetParam();
  test::DossierTemporaire dossier;
  // Written once and read again by every pass, whereas sortie.sql is produced anew each time under
  // the same name.
  dossier.Ecrire("texte.sql", c.texte);
  const std::string attendue = Montrer(c.sortie);
  // Small blocks put a boundary at every awkward place: between CR and LF, between the two dashes
  // of a comment, inside a dollar tag. With 'l''a', a block of 3 bytes ends exactly between the
  // two doubled quotes, where the string looks closed. The default size gives the ordinary case,
  // with these short texts read in one go.
  for (std::size_t bloc : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{5},
                           std::size_t{6}, std::size_t{7}, std::size_t{8}, TamponLecture::tailleBlocDefaut}) {
    // Names the block size in any failure, including those raised by the checks inside Lire.
    SCOPED_TRACE("blocs de " + std::to_string(bloc) + " octets");
    const Lecture l = Lire(dossier, c, bloc);
    EXPECT_EQ(l.jetons, c.jetons);
    EXPECT_EQ(Montrer(l.sortie), attendue);
  }
}

// Punctuation comes one byte at a time, so <> gives two tokens, and a dash or slash is punctuation
// unless a second byte makes it a comment; at the end of the text there is no second byte to wait
// for. Control bytes separate words without giving a token, yet they are copied to the output. The
// literals are cut after \x0b and \x01 because a C++ hexadecimal escape takes every hexadecimal
// digit that follows, and the next letters, c and d, are such digits.
INSTANTIATE_TEST_SUITE_P(
    Jetons, Lexeur_,
    testing::Values(
        CasLexeur{"instruction_ordinaire",
                  "INSERT INTO t VALUES (1,'a');",
                  {"mot INSERT", "mot INTO", "mot t", "mot VALUES", "ponctuation (", "mot 1", "ponctuation ,",
                   "chaîne 'a'", "ponctuation )", "terminateur ;", "finTexte"},
                  "INSERT INTO t VALUES (1,'a');\r\n"},
        CasLexeur{"mots_dollar_souligne_et_octets_hauts",
                  "$1 a_b \xc3\xa9t\xc3\xa9 x9",
                  {"mot $1", "mot a_b", "mot \xc3\xa9t\xc3\xa9", "mot x9", "finTexte"},
                  "$1 a_b \xc3\xa9t\xc3\xa9 x9\r\n"},
        CasLexeur{"ponctuation_un_octet_chacune",
                  "a.b=c<>d-e/f*",
                  {"mot a", "ponctuation .", "mot b", "ponctuation =", "mot c", "ponctuation <", "ponctuation >",
                   "mot d", "ponctuation -", "mot e", "ponctuation /", "mot f", "ponctuation *", "finTexte"},
                  "a.b=c<>d-e/f*\r\n"},
        CasLexeur{"tiret_et_barre_en_fin_de_texte", "a -", {"mot a", "ponctuation -", "finTexte"}, "a -\r\n"},
        CasLexeur{"blancs_et_controles_separent",
                  "a\tb\x0b"
                  "c\x01"
                  "d",
                  {"mot a", "mot b", "mot c", "mot d", "finTexte"},
                  "a\tb\x0b"
                  "c\x01"
                  "d\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    Chaines, Lexeur_,
    testing::Values(
        CasLexeur{"quote_doublee", "'l''a' 'x'", {"chaîne 'l''a'", "chaîne 'x'", "finTexte"}, "'l''a' 'x'\r\n"},
        CasLexeur{"chaine_vide_et_quotes_doublees_seules",
                  "'' ''''",
                  {"chaîne ''", "chaîne ''''", "finTexte"},
                  "'' ''''\r\n"},
        CasLexeur{"antislash_echappe_la_quote", "'l\\'a' b", {"chaîne 'l\\'a'", "mot b", "finTexte"}, "'l\\'a' b\r\n"},
        CasLexeur{"antislash_ordinaire",
                  "'l\\'a' b",
                  {"chaîne 'l\\'", "mot a", "chaîne ' b (ouvert)", "finTexte"},
                  "'l\\'a' b\r\n",
                  false},
        CasLexeur{"double_antislash_final", "'C:\\\\' x", {"chaîne 'C:\\\\'", "mot x", "finTexte"}, "'C:\\\\' x\r\n"},
        CasLexeur{"antislash_devant_une_fin_de_ligne",
                  "'a\\\nb' c",
                  {"chaîne 'a\\\\nb'", "mot c@2", "finTexte@2"},
                  "'a\\\nb' c\r\n"},
        CasLexeur{
            "antislash_entre_guillemets", "\"a\\\"b\" c", {"cité \"a\\\"b\"", "mot c", "finTexte"}, "\"a\\\"b\" c\r\n"},
        CasLexeur{"antislash_sans_effet_entre_accents_graves",
                  "`a\\`b` c",
                  {"cité `a\\`", "mot b", "cité ` c (ouvert)", "finTexte"},
                  "`a\\`b` c\r\n"},
        CasLexeur{"guillemets_doubles_et_accents_graves_doubles",
                  "\"a\"\"b\" `x``y`",
                  {"cité \"a\"\"b\"", "cité `x``y`", "finTexte"},
                  "\"a\"\"b\" `x``y`\r\n"},
        // Les chaînes (et "…", chaîne en MySQL) sont des données ; un nom `…` suit les règles de lignes.
        CasLexeur{"les_sauts_de_ligne_d_une_chaine_sont_des_donnees",
                  "'a\nb\r\nc\rd' e\r\n\"x\ny\"",
                  {"chaîne 'a\\nb\\r\\nc\\rd'", "mot e@3", "finLigne@3", "cité \"x\\ny\"@4", "finTexte@5"},
                  "'a\nb\r\nc\rd' e\r\n\"x\ny\"\r\n"},
        CasLexeur{"les_sauts_de_ligne_d_un_nom_suivent_les_regles",
                  "`a\nb\r\nc\rd` e",
                  {"cité `a\\nb\\r\\nc\\rd`", "mot e@3", "finTexte@3"},
                  "`a\r\nb\r\ncd` e\r\n"},
        CasLexeur{"le_dernier_saut_de_ligne_du_texte_finit_la_ligne",
                  "'a\n",
                  {"chaîne 'a\\n (ouvert)", "finTexte@2"},
                  "'a\r\n"},
        CasLexeur{
            "le_dernier_cr_lf_du_texte_finit_la_ligne", "'a\r\n", {"chaîne 'a\\r\\n (ouvert)", "finTexte@2"}, "'a\r\n"},
        CasLexeur{"des_cr_seuls_apres_le_dernier_saut_de_ligne_ne_font_pas_de_ligne",
                  "'a\n\r",
                  {"chaîne 'a\\n\\r (ouvert)", "finTexte@2"},
                  "'a\n\r"},
        // Les CR loin du début du jeton : la fin d'un bloc tombe juste après eux.
        CasLexeur{"cr_au_milieu_d_une_chaine",
                  "'abcdef\rg\r\nh' 'ijklmn\\\r\no'",
                  {"chaîne 'abcdef\\rg\\r\\nh'", "chaîne 'ijklmn\\\\r\\no'@2", "finTexte@3"},
                  "'abcdef\rg\r\nh' 'ijklmn\\\r\no'\r\n"},
        CasLexeur{"cr_au_milieu_d_un_nom",
                  "`abcdef\rg\r\nh` x",
                  {"cité `abcdef\\rg\\r\\nh`", "mot x@2", "finTexte@2"},
                  "`abcdefg\r\nh` x\r\n"},
        CasLexeur{"chaine_non_fermee",
                  "x 'abc\ndef",
                  {"mot x", "chaîne 'abc\\ndef (ouvert)", "finTexte@2"},
                  "x 'abc\ndef\r\n"},
        CasLexeur{"cite_non_ferme", "\"abc", {"cité \"abc (ouvert)", "finTexte"}, "\"abc\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// One dollar, 65 letters, one dollar: shaped like an opening tag but too long to be one, so it
// must come out as a plain word. If it were accepted, the string would never close and would
// swallow the x after it.
const std::string etiquetteLongue = std::string(1, '$').append(65, 'e').append(1, '$');

// $$…$$ et $étiquette$…$étiquette$ sont des chaînes opaques ; « $1 », « a$b » et « $ » seul sont
// des mots.
INSTANTIATE_TEST_SUITE_P(
    ChainesDollar, Lexeur_,
    testing::Values(CasLexeur{"doubles_dollars_et_etiquette",
                              "$$a'b\nc$$ $t_1$x$$y$t_1$ $t$",
                              {"chaîne $$a'b\\nc$$", "chaîne $t_1$x$$y$t_1$@2", "chaîne $t$ (ouvert)@2", "finTexte@2"},
                              "$$a'b\nc$$ $t_1$x$$y$t_1$ $t$\r\n"},
                    CasLexeur{"mots_avec_dollar",
                              "$1 a$b $ x$$ $1a$ $",
                              {"mot $1", "mot a$b", "mot $", "mot x$$", "mot $1a$", "mot $", "finTexte"},
                              "$1 a$b $ x$$ $1a$ $\r\n"},
                    CasLexeur{"etiquette_trop_longue",
                              etiquetteLongue + " x",
                              {"mot " + etiquetteLongue, "mot x", "finTexte"},
                              etiquetteLongue + " x\r\n"},
                    CasLexeur{"fermeture_coupee_et_cr_gardes",
                              "$ab$x$a$ab\r\n\r$a$ab$;",
                              {"chaîne $ab$x$a$ab\\r\\n\\r$a$ab$", "terminateur ;@2", "finTexte@2"},
                              "$ab$x$a$ab\r\n\r$a$ab$;\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// A bracketed name stops at the line end and is left open, whereas a block comment goes on over
// several lines. A line comment leaves the LF to the finLigne token but keeps the CR before it in
// its text: "-- b\rc\r" is one comment, written as "-- bc" before the CR LF. Inside a name, ]]
// stands for one bracket and does not close it. Quotes mean nothing in a comment, nor dashes in a
// string.
INSTANTIATE_TEST_SUITE_P(
    CrochetsEtCommentaires, Lexeur_,
    testing::Values(
        CasLexeur{"crochets", "[a b] [c]d", {"crochet [a b]", "crochet [c]", "mot d", "finTexte"}, "[a b] [c]d\r\n"},
        CasLexeur{"crochet_coupe_par_une_fin_de_ligne",
                  "[a\nb]",
                  {"crochet [a (ouvert)", "finLigne", "mot b@2", "ponctuation ]@2", "finTexte@2"},
                  "[a\r\nb]\r\n"},
        CasLexeur{"crochet_non_ferme", "x [a", {"mot x", "crochet [a (ouvert)", "finTexte"}, "x [a\r\n"},
        CasLexeur{"crochet_double_dans_le_nom", "[a]]b] c", {"crochet [a]]b]", "mot c", "finTexte"}, "[a]]b] c\r\n"},
        CasLexeur{"commentaire_de_ligne",
                  "a -- b 'c\nd",
                  {"mot a", "commentaire -- b 'c", "finLigne", "mot d@2", "finTexte@2"},
                  "a -- b 'c\r\nd\r\n"},
        CasLexeur{
            "commentaire_de_ligne_en_fin_de_texte", "a --b", {"mot a", "commentaire --b", "finTexte"}, "a --b\r\n"},
        CasLexeur{"commentaire_de_ligne_cr_ecarte",
                  "a -- b\rc\r\nd",
                  {"mot a", "commentaire -- b\\rc\\r", "finLigne", "mot d@2", "finTexte@2"},
                  "a -- bc\r\nd\r\n"},
        CasLexeur{"commentaire_de_bloc_sur_deux_lignes",
                  "a /* b\n'c */ d",
                  {"mot a", "commentaire /* b\\n'c */", "mot d@2", "finTexte@2"},
                  "a /* b\r\n'c */ d\r\n"},
        CasLexeur{"etoiles_dans_un_commentaire_de_bloc",
                  "/** a **/b",
                  {"commentaire /** a **/", "mot b", "finTexte"},
                  "/** a **/b\r\n"},
        CasLexeur{"commentaire_de_bloc_non_ferme",
                  "/* a\nb",
                  {"commentaire /* a\\nb (ouvert)", "finTexte@2"},
                  "/* a\r\nb\r\n"},
        CasLexeur{"commentaire_dans_une_chaine_et_chaine_dans_un_commentaire",
                  "'--a' /*'*/ 'b'",
                  {"chaîne '--a'", "commentaire /*'*/", "chaîne 'b'", "finTexte"},
                  "'--a' /*'*/ 'b'\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    Lignes, Lexeur_,
    testing::Values(
        CasLexeur{"lf_et_cr_lf_finissent_une_ligne",
                  "a\n\nb\r\nc",
                  {"mot a", "finLigne", "finLigne@2", "mot b@3", "finLigne@3", "mot c@4", "finTexte@4"},
                  "a\r\n\r\nb\r\nc\r\n"},
        // Un CR seul disparaît : « a\rb » reste un seul mot, comme la sortie « ab ».
        CasLexeur{"cr_seul_ecarte", "a\rb\r\r\n", {"mot a\\rb", "finLigne", "finTexte@2"}, "ab\r\n"},
        CasLexeur{"cr_seul_entre_deux_blancs", "a \r b\n", {"mot a", "mot b", "finLigne", "finTexte@2"}, "a  b\r\n"},
        CasLexeur{
            "deux_cr_seuls_dans_un_mot", "TA\r\rBLE x\r\r", {"mot TA\\r\\rBLE", "mot x", "finTexte"}, "TABLE x\r\n"},
        CasLexeur{"cr_seuls_apres_la_derniere_fin_de_ligne", "a\n\r\r", {"mot a", "finLigne", "finTexte@2"}, "a\r\n"},
        CasLexeur{"cr_seul_pour_tout_texte", "\r", {"finTexte"}, ""},
        CasLexeur{"cr_seul_dans_un_crochet",
                  "[a\rb] x\n",
                  {"crochet [a\\rb]", "mot x", "finLigne", "finTexte@2"},
                  "[ab] x\r\n"},
        CasLexeur{"texte_vide", "", {"finTexte"}, ""},
        CasLexeur{"une_fin_de_ligne_seule", "\n", {"finLigne", "finTexte@2"}, "\r\n"},
        CasLexeur{
            "ctrl_z_en_tete_de_ligne_finit_le_texte", "a\n\x1a b\nc", {"mot a", "finLigne", "finTexte@2"}, "a\r\n"},
        CasLexeur{"ctrl_z_apres_des_cr_en_tete_de_ligne",
                  "a\n\r\r\x1a"
                  "b\n",
                  {"mot a", "finLigne", "finTexte@2"},
                  "a\r\n"},
        CasLexeur{"ctrl_z_en_tete_du_texte",
                  "\x1a"
                  "abc",
                  {"finTexte"},
                  ""},
        CasLexeur{"ctrl_z_ailleurs_est_un_blanc", "a\x1a b", {"mot a", "mot b", "finTexte"}, "a\x1a b\r\n"},
        CasLexeur{"ctrl_z_en_tete_de_ligne_dans_une_chaine",
                  "'a\n\x1a"
                  "b'",
                  {"chaîne 'a\\n (ouvert)", "finTexte@2"},
                  "'a\r\n"},
        CasLexeur{"ctrl_z_en_tete_de_ligne_dans_un_commentaire",
                  "/* a\r\n\x1a */",
                  {"commentaire /* a\\r\\n (ouvert)", "finTexte@2"},
                  "/* a\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// Le terminateur en vigueur et les lignes de commande du client (en tête de ligne seulement).
INSTANTIATE_TEST_SUITE_P(
    Terminateurs, Lexeur_,
    testing::Values(
        CasLexeur{"delimiter_change_le_terminateur",
                  "DELIMITER ;;\na;b;;c\ndelimiter ;\nd;",
                  {"commande DELIMITER ;;", "finLigne", "mot a@2", "ponctuation ;@2", "mot b@2", "terminateur ;;@2",
                   "mot c@2", "finLigne@2", "commande delimiter ;@3", "finLigne@3", "mot d@4", "terminateur ;@4",
                   "finTexte@4"},
                  "DELIMITER ;;\r\na;b;;c\r\ndelimiter ;\r\nd;\r\n"},
        // « $$ » commence par un octet de mot : il coupe le mot où il commence.
        CasLexeur{"terminateur_dans_un_mot",
                  "DELIMITER $$\r\nEND$$ $1$$x $",
                  {"commande DELIMITER $$\\r", "finLigne", "mot END@2", "terminateur $$@2", "mot $1@2",
                   "terminateur $$@2", "mot x@2", "mot $@2", "finTexte@2"},
                  "DELIMITER $$\r\nEND$$ $1$$x $\r\n"},
        CasLexeur{"set_term",
                  "SET TERM ^ ;\nEND^ a;\nset term ;^\nb;",
                  {"commande SET TERM ^ ;", "finLigne", "mot END@2", "terminateur ^@2", "mot a@2", "ponctuation ;@2",
                   "finLigne@2", "commande set term ;^@3", "finLigne@3", "mot b@4", "terminateur ;@4", "finTexte@4"},
                  "SET TERM ^ ;\r\nEND^ a;\r\nset term ;^\r\nb;\r\n"},
        CasLexeur{"lignes_go",
                  "GO\n  go 3 \nGOTO x\nGO x\nGO -- lot 2\nGo",
                  {"commande GO", "finLigne", "commande go 3 @2", "finLigne@2", "mot GOTO@3", "mot x@3", "finLigne@3",
                   "mot GO@4", "mot x@4", "finLigne@4", "commande GO -- lot 2@5", "finLigne@5", "commande Go@6",
                   "finTexte@6"},
                  "GO\r\n  go 3 \r\nGOTO x\r\nGO x\r\nGO -- lot 2\r\nGo\r\n"},
        CasLexeur{"barre_seule",
                  "/\r\n / \n/*c*/\na/b\n/ 2",
                  {"commande /\\r", "finLigne", "commande / @2", "finLigne@2", "commentaire /*c*/@3", "finLigne@3",
                   "mot a@4", "ponctuation /@4", "mot b@4", "finLigne@4", "ponctuation /@5", "mot 2@5", "finTexte@5"},
                  "/\r\n / \r\n/*c*/\r\na/b\r\n/ 2\r\n"},
        CasLexeur{"commandes_en_tete_de_ligne_seulement",
                  "x GO\nx DELIMITER //\n'a\nGO\n' SET TERM ^ ;",
                  {"mot x", "mot GO", "finLigne", "mot x@2", "mot DELIMITER@2", "ponctuation /@2", "ponctuation /@2",
                   "finLigne@2", "chaîne 'a\\nGO\\n'@3", "mot SET@5", "mot TERM@5", "ponctuation ^@5",
                   "terminateur ;@5", "finTexte@5"},
                  "x GO\r\nx DELIMITER //\r\n'a\nGO\n' SET TERM ^ ;\r\n"},
        CasLexeur{"terminateur_coupe_par_la_fin_du_texte",
                  "DELIMITER ;;\na;",
                  {"commande DELIMITER ;;", "finLigne", "mot a@2", "ponctuation ;@2", "finTexte@2"},
                  "DELIMITER ;;\r\na;\r\n"}),
    [](const auto& info) { return std::string(info.param.nom); });

// The header must end with its line break: the end of that line is what makes Lire switch to COPY
// data.
const std::string enteteCopie = "COPY t FROM stdin;\n";
const std::vector<std::string> jetonsEnteteCopie = {"mot COPY",  "mot t",         "mot FROM",
                                                    "mot stdin", "terminateur ;", "finLigne"};

std::vector<std::string> ApresEntete(std::vector<std::string> suite) {
  // A copy, as the shared list is constant and serves every case.
  std::vector<std::string> jetons = jetonsEnteteCopie;
  jetons.insert(jetons.end(), suite.begin(), suite.end());
  return jetons;
}

// In the data, a tab ends a field and a line break ends the row; quotes, dashes and comment signs
// are ordinary bytes. "\t\tx" gives two empty fields, then x. A line holding just "\." closes the
// block, while "\.x" is a field like any other. After the close SQL is read again, so the tab in
// 'a\tb' is part of a string. A block that is never closed gives fields up to the end of the text,
// and Ctrl-Z at the head of a row still ends everything.
INSTANTIATE_TEST_SUITE_P(
    Copie, Lexeur_,
    testing::Values(
        CasLexeur{"champs_fin_du_bloc_et_retour_au_sql", enteteCopie + "1\t2004-01-01 10:00\t\\N\n\\.\nSELECT 'a\tb';",
                  ApresEntete({"champ 1 ⇥@2", "champ 2004-01-01 10:00 ⇥@2", "champ \\N@2", "finLigne@2", "finCopie@3",
                               "finLigne@3", "mot SELECT@4", "chaîne 'a\\tb'@4", "terminateur ;@4", "finTexte@4"}),
                  "COPY t FROM stdin;\r\n1\t2004-01-01 10:00\t\\N\r\n\\.\r\nSELECT 'a\tb';\r\n", true, true},
        CasLexeur{"champs_vides", enteteCopie + "\t\tx\n\\.",
                  ApresEntete({"champ  ⇥@2", "champ  ⇥@2", "champ x@2", "finLigne@2", "finCopie@3", "finTexte@3"}),
                  "COPY t FROM stdin;\r\n\t\tx\r\n\\.\r\n", true, true},
        CasLexeur{"quotes_et_commentaires_ordinaires_dans_les_donnees", enteteCopie + "'a\t--b\t/*c\n\\.\n",
                  ApresEntete({"champ 'a ⇥@2", "champ --b ⇥@2", "champ /*c@2", "finLigne@2", "finCopie@3", "finLigne@3",
                               "finTexte@4"}),
                  "COPY t FROM stdin;\r\n'a\t--b\t/*c\r\n\\.\r\n", true, true},
        CasLexeur{"lignes_cr_lf", "COPY t FROM stdin;\r\n1\t2\r\n\\.\r\n",
                  ApresEntete({"champ 1 ⇥@2", "champ 2@2", "finLigne@2", "finCopie@3", "finLigne@3", "finTexte@4"}),
                  "COPY t FROM stdin;\r\n1\t2\r\n\\.\r\n", true, true},
        // Le CR seul reste dans le texte du champ, mais sort écarté comme tout CR hors chaîne.
        CasLexeur{"cr_seul_dans_un_champ", enteteCopie + "a\rb\tc\n",
                  ApresEntete({"champ a\\rb ⇥@2", "champ c@2", "finLigne@2", "finTexte@3"}),
                  "COPY t FROM stdin;\r\nab\tc\r\n", true, true},
        CasLexeur{"bloc_jamais_fini", enteteCopie + "1\t2\n\\.x\n3",
                  ApresEntete({"champ 1 ⇥@2", "champ 2@2", "finLigne@2", "champ \\.x@3", "finLigne@3", "champ 3@4",
                               "finTexte@4"}),
                  "COPY t FROM stdin;\r\n1\t2\r\n\\.x\r\n3\r\n", true, true},
        CasLexeur{"ctrl_z_en_tete_d_une_ligne_de_donnees", enteteCopie + "1\n\x1a\n2\n",
                  ApresEntete({"champ 1@2", "finLigne@2", "finTexte@3"}), "COPY t FROM stdin;\r\n1\r\n", true, true},
        CasLexeur{"fin_du_bloc_en_fin_de_texte", enteteCopie + "1\n\\.",
                  ApresEntete({"champ 1@2", "finLigne@2", "finCopie@3", "finTexte@3"}),
                  "COPY t FROM stdin;\r\n1\r\n\\.\r\n", true, true}),
    [](const auto& info) { return std::string(info.param.nom); });

// Un jeton plus long que ce que la fenêtre retient (64 Kio) reste un seul jeton, de mêmes bornes
// et de même ligne quelle que soit la taille des blocs lus ; ses octets n'ont pas à rester en
// mémoire. Le jeton qui le suit est lu comme s'il était court.
TEST(Lexeur, UnJetonPlusLongQueLaFenetreResteUnJeton) {
  // More than 65536 bytes, so a single run already exceeds what the window retains. Several cases
  // use it twice, with a line break, a lone CR or "$$" in the middle, to check that such bytes are
  // still recognised once the start of the token is gone.
  const std::string corps(70000, 'a');
  struct Cas {
    const char* nom;
    std::string jeton;
    TypeJeton type;
    bool copie = false;
  } cas[] = {
      {"chaine", "'" + corps + "\n" + corps + "'", TypeJeton::chaine},
      {"chaine_dollar", "$x$" + corps + "$$" + corps + "$x$", TypeJeton::chaine},
      {"nom_entre_accents_graves", "`" + corps + "`", TypeJeton::cite},
      {"nom_entre_crochets", "[" + corps + "]", TypeJeton::crochet},
      {"mot", "0x" + corps, TypeJeton::mot},
      {"mot_avec_cr_seuls", corps + "\r\r" + corps, TypeJeton::mot},
      {"commentaire_de_bloc", "/*" + corps + "*/", TypeJeton::commentaire},
      {"commentaire_de_ligne", "--" + corps, TypeJeton::commentaire},
      {"champ_copy", corps + "\r" + corps, TypeJeton::champ, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::string avant = c.copie ? "COPY t FROM stdin;\nx\t" : "x\n ";
    // The short b afterwards shows that the lexer has returned to its normal state. The field
    // needs a tab to end it, the other tokens a line break, which is also what closes the line
    // comment.
    const std::string texte = avant + c.jeton + (c.copie ? "\tb\n" : "\nb\n");
    std::vector<std::string> reference;
    // The first two sizes are small enough to show that the token is not kept whole; the last
    // checks the ordinary path.
    for (std::size_t bloc : {std::size_t{1}, std::size_t{600}, TamponLecture::tailleBlocDefaut}) {
      SCOPED_TRACE("blocs de " + std::to_string(bloc) + " octets");
      SourceScript source(SourceScript::EnMemoire{texte});
      source.Ouvrir();
      TamponLecture entree(source, bloc);
      // Without an output buffer, nothing but the lexer holds bytes back. The window measured
      // below is then its doing alone, and Remplir can take its position directly.
      Lexeur lexeur(entree, nullptr);
      std::vector<std::string> jetons;
      std::size_t memoireMax = 0;
      for (;;) {
        const Jeton j = lexeur.Suivant();
        if (j.type == TypeJeton::attente) {
          entree.Remplir(lexeur.retenue());
          // Measured just after the refill, when the window holds both the bytes kept and the new
          // block.
          memoireMax = std::max<std::size_t>(memoireMax, entree.fin() - entree.base());
          continue;
        }
        // Positions and line instead of the text: the first bytes of a long token may have left
        // the window, so Texte is not called here.
        jetons.push_back(std::string(NomGenre(j.type)) + " " + std::to_string(j.debut) + "-" + std::to_string(j.fin) +
                         "@" + std::to_string(j.ligne));
        if (c.copie && j.type == TypeJeton::finLigne && !lexeur.enCopie() && j.ligne == 1) lexeur.CommencerCopie();
        if (j.type == TypeJeton::finTexte) break;
      }
      // For the string case, the start is 3, after "x\n ", and the length 140003: two runs, two
      // quotes and a line break. The expected token is therefore "chaîne 3-140006@2", with the
      // line where it starts and not the one where it ends.
      const std::string attendu = std::string(NomGenre(c.type)) + " " + std::to_string(avant.size()) + "-" +
                                  std::to_string(avant.size() + c.jeton.size()) + "@2";
      // Searched for rather than taken at a fixed index, since the COPY header puts more tokens in
      // front than the single x.
      EXPECT_TRUE(std::find(jetons.begin(), jetons.end(), attendu) != jetons.end())
          << attendu << " parmi " << testing::PrintToString(jetons);
      // The pass with blocks of one byte comes first and becomes the reference. Its list holds at
      // least finTexte, so it is filled once and the later passes are compared with it.
      if (reference.empty())
        reference = jetons;
      else
        EXPECT_EQ(jetons, reference);
      // Les petits blocs ne retiennent pas le jeton entier.
      if (bloc < 1000) {
        // The shortest of the tokens is 70002 bytes long, so a window that stays below 70000
        // cannot have held one whole.
        EXPECT_LT(memoireMax, std::size_t{70000});
      }
    }
  }
}

// « colle » : rien entre un jeton et le précédent ; c'est ce qui fait un nom de « public.t ».
TEST(Lexeur, JetonsColles) {
  test::DossierTemporaire dossier;
  // Holds both situations: a dot stuck to plain and to quoted names, one or two blanks between
  // names, and parentheses and a string that follow with no gap.
  const std::string texte = "a public.t \"x\".\"y\"  b(c)'d'";
  dossier.Ecrire("texte.sql", texte);
  // With blocks of one byte, a refill falls between public and the dot. The mark must survive that
  // wait, as nothing in the text separates the two.
  for (std::size_t bloc : {std::size_t{1}, std::size_t{3}, TamponLecture::tailleBlocDefaut}) {
    SCOPED_TRACE(bloc);
    SourceScript source(dossier.Chemin("texte.sql"));
    source.Ouvrir();
    TamponLecture entree(source, bloc);
    Lexeur lexeur(entree, nullptr);
    std::vector<std::string> colles;
    for (;;) {
      const Jeton j = lexeur.Suivant();
      if (j.type == TypeJeton::attente) {
        entree.Remplir(lexeur.retenue());
        continue;
      }
      if (j.type == TypeJeton::finTexte) break;
      // A plus sign marks a token stuck to the previous one, a space one that is apart. The token
      // at position 0 is left out because it has no predecessor.
      if (j.debut > 0) colles.push_back(std::string(j.colle ? "+" : " ").append(lexeur.Texte(j)));
    }
    // The two names with a dot read " public", "+.", "+t" and the same for the quoted pair. The
    // two blanks before b count like one, and the kind of token plays no part: a parenthesis or a
    // string can be stuck as well.
    EXPECT_EQ(colles, (std::vector<std::string>{" public", "+.", "+t", " \"x\"", "+.", "+\"y\"", " b", "+(", "+c", "+)",
                                                "+'d'"}));
  }
}

}  // namespace
}  // namespace morvelle
