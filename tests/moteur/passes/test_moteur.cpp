// Le moteur tel que la fenêtre et l'outil en ligne de commande le pilotent : analyse du script
// de création (et relevé dans la même lecture), relevé d'un script d'insertions à part, mise à
// jour, mise à jour en une lecture ; comptes rendus, échecs et interruptions qui laissent la
// cible telle qu'elle était.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BancPasses.h"
#include "LimiteTailleFichier.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/passes/Interruption.h"

namespace morvelle {
namespace {

using test::AvecCrLf;
using test::DossierTemporaire;
using test::Entree;
using test::Lignes;
using test::ObservateurTest;
using test::Sortie;
using test::SortieCrLf;
using test::TextesIntervalles;

// Message complet de l'ErreurFichier levée par `action`, ou « aucune erreur ».
template <typename Action>
std::string MessageEchec(Action action) {
  // Only ErreurFichier is turned into text. An exception of an unrelated type goes through to the
  // test and fails it there, so an expected message can't be matched by accident. An action that
  // succeeds gives "aucune erreur", which shows up in the failed comparison instead of an empty
  // text.
  try {
    action();
  } catch (const ErreurFichier& e) {
    return e.what();
  }
  return "aucune erreur";
}

// L'exemple d'un parcours complet : quatre lignes, +1 mois, an-mois-jour.
constexpr std::string_view exemple =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "INSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-29'}}, 12.5, {{'2004-02-15'|'2004-03-15'}});\n"
    "insert into Commande (livraison, id) values ({{'2004-03-01'|'2004-04-01'}},\n"
    "2);";

// Un script dans un dossier jetable, le moteur qui le lit et ce qu'il en a rendu.
struct Banc {
  // Declared first, so destroyed last: the folder outlives the engine, the observer and the
  // results that name paths inside it.
  DossierTemporaire dossier;
  // Const on purpose of use: the tests call the engine through const methods, and what a pass
  // finds comes back in its result. The state carried from one pass to the next is therefore `lu`,
  // not the engine.
  const Moteur moteur{};
  ObservateurTest obs;
  ResultatAnalyse lu;    // la dernière lecture, ou le script après la dernière mise à jour
  RapportPasse rapport;  // celui du dernier parcours, relevé ou mise à jour

  // The default name is the one that tests later rebuild with `dossier.Chemin("script.sql")` and
  // look for in the folder contents. A second script in the same test needs its own name, or it
  // would take the place of the first.
  std::filesystem::path Ecrire(std::string_view texte, const char* nom = "script.sql") {
    return dossier.Ecrire(nom, texte);
  }
  // Writes the text to disk, then analyses that file with a one-day shift. If the analysis throws,
  // neither assignment happens, and `lu` and `rapport` keep what the previous pass left.
  void Analyser(std::string_view texte, const char* nom = "script.sql") {
    lu = moteur.AnalyserCreate(Ecrire(texte, nom), {}, test::PlusUnJour(), obs);
    rapport = lu.rapport;
  }
  // Needs an earlier `Analyser`: the current `lu` goes in as the source of the known tables and
  // fields, since a script of insertions needn't define them. The result then replaces it whole.
  void Relever(const std::filesystem::path& inserts) {
    lu = moteur.ReleverDates(lu, inserts, test::PlusUnJour(), obs);
    rapport = lu.rapport;
  }
  // Updates from the script that `lu` designates and returns the bytes read back from disk, so the
  // comparisons bear on what was really written. Passing "script.sql" as `nom` makes the output
  // overwrite the analysed script.
  std::string MettreAJour(const Selection& selection = test::Tous(), const ReglagesDates& dates = test::PlusUnJour(),
                          const char* nom = "sortie.sql") {
    ResultatMiseAJour maj = moteur.MettreAJour(lu, dossier.Chemin(nom), selection, dates, obs);
    lu = std::move(maj.analyse);
    // The update has its own report, distinct from `lu.rapport`, which belongs to the reading.
    // Moving `analyse` out just before leaves this other member intact.
    rapport = maj.rapport;
    return DossierTemporaire::Lire(dossier.Chemin(nom));
  }
  // One text per date field, in the order of `champs()`: the earliest and latest dates, or "-"
  // when no date was found for that field.
  std::vector<std::string> Intervalles() const { return TextesIntervalles(lu.intervalles()); }
  // Le script lu, mais ses insertions à lire dans `inserts`.
  ResultatAnalyse Autre(const std::filesystem::path& inserts) const {
    // Only the path changes; the catalogue and the rest stay those of the analysis. This lets a
    // test send `MettreAJour`, which takes its input path from the result, to a missing file or a
    // folder.
    ResultatAnalyse autre = lu;
    autre.inserts = inserts;
    return autre;
  }
};

// Follows one script through analysis and update. `livraison` receives 2004-02-15 and 2004-03-01,
// hence its interval, while `dateCde` has a single value and so the same date twice. With one
// month added, 2004-01-31 becomes 2004-02-29, the last day of the shorter month.
TEST(Moteur, ExempleDeBoutEnBout) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  EXPECT_TRUE(banc.lu.insertTrouve);
  EXPECT_TRUE(banc.lu.datesRelevees);
  EXPECT_EQ(banc.lu.champs(), (std::vector<std::string>{"Commande.dateCde", "Commande.livraison"}));
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"2004-01-31 2004-01-31", "2004-02-15 2004-03-01"}));
  ASSERT_FALSE(banc.obs.lignes.empty());
  // The last line of the example has no line end, yet it counts: progress must finish on 4, not 3.
  EXPECT_EQ(banc.obs.lignes.back(), 4);
  // The observer must have seen the whole file go by, in bytes of the input and not of the output,
  // which is longer once its lines end in CR LF.
  EXPECT_EQ(banc.obs.octetsLus, Entree(exemple).size());
  EXPECT_EQ(banc.obs.octetsTotal, Entree(exemple).size());

  // Drops the progress of the analysis, which also ended on 4; otherwise the check after the
  // update could pass on the old value.
  banc.obs.lignes.clear();
  EXPECT_EQ(banc.MettreAJour(test::Tous(), test::PlusUnMois()),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\r\n"
            "INSERT INTO Commande VALUES (1, '2004-02-29', 12.5, '2004-03-15');\r\n"
            "insert into Commande (livraison, id) values ('2004-04-01',\r\n"
            "2);\r\n");
  EXPECT_EQ(banc.obs.lignes.back(), 4);
  EXPECT_TRUE(banc.rapport.datesValides);
  EXPECT_TRUE(banc.rapport.formatPlausible);
  EXPECT_TRUE(banc.rapport.dateValideVue);
  // Les intervalles ne bougent pas : ce sont ceux du script lu.
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"2004-01-31 2004-01-31", "2004-02-15 2004-03-01"}));
}

// The creation script gives the fields, the second script gives the dates. Before the second
// reading the one field shows "-". Afterwards the interval runs from 1999-12-31 to 2004-01-31,
// although the later date is read first.
TEST(Moteur, ScriptDInsertionsAPart) {
  Banc banc;
  banc.Analyser("CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n", "creation.sql");
  EXPECT_FALSE(banc.lu.insertTrouve);
  EXPECT_FALSE(banc.lu.datesRelevees);
  EXPECT_EQ(banc.Intervalles(), std::vector<std::string>{"-"});
  const std::string_view inserts =
      "-- insertions\nINSERT INTO Commande VALUES (1, {{'2004-01-31'|'2004-02-01'}});\n"
      "INSERT INTO Commande VALUES (2, {{'1999-12-31'|'2000-01-01'}});";
  // Must come after `Analyser`: this script has no CREATE TABLE, so `Commande` and its date column
  // are known only from the first reading.
  banc.Relever(banc.Ecrire(Entree(inserts), "inserts.sql"));
  EXPECT_TRUE(banc.lu.datesRelevees);
  EXPECT_EQ(banc.Intervalles(), std::vector<std::string>{"1999-12-31 2004-01-31"});
  // The update copies the script of insertions, its comment line included, and nothing of the
  // creation script. The shift also crosses a year here: 1999-12-31 gives 2000-01-01.
  EXPECT_EQ(banc.MettreAJour(test::Tous(), test::PlusUnJour()), SortieCrLf(inserts));
}

// One column per situation: distant years, only NULL, values that aren't dates, the same date
// twice, and dates read in descending order. NULL neither feeds an interval nor counts as a value
// left unconverted, so `b` shows "-" and doesn't appear in the report.
TEST(Moteur, IntervallesDesDatesRelevees) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE T (a DATE, b DATE, c DATE, d DATE, e DATE);\n"
      "INSERT INTO T VALUES ('1850-06-01', NULL, 'xx', '2004-01-01', '1899-12-30');\n"
      "INSERT INTO T VALUES ('2300-01-01', NULL, '2004-02-30', '2004-01-01', '1899-12-29');\n");
  // Années hors de 1900 à 2100 comprises : l'intervalle montre les dates relevées, le format est douteux.
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"1850-06-01 2300-01-01", "-", "-", "2004-01-01 2004-01-01",
                                                          "1899-12-29 1899-12-30"}));
  // The two flags have separate causes. The years 1850, 2300 and 1899 make the format doubtful
  // although these are real dates; 'xx' and 2004-02-30 in column `c` make the dates invalid.
  EXPECT_FALSE(banc.rapport.formatPlausible);
  EXPECT_FALSE(banc.rapport.datesValides);
  EXPECT_EQ(banc.rapport.LignesNonConverties(banc.lu.champs()),
            (std::vector<std::string>{"ligne 2\tT.c\t'xx'", "ligne 3\tT.c\t'2004-02-30'"}));
}

// The fields are known without any INSERT, so there are two intervals, both "-". The output keeps
// the comment and the blank line, and only the line ends change, the last line receiving one too.
TEST(Moteur, SansInsertAucunIntervalleEtSortieIdentique) {
  Banc banc;
  const std::string script = "CREATE TABLE T (a DATE, b DATE);\n-- rien à insérer\n\nCOMMIT;";
  banc.Analyser(script);
  EXPECT_FALSE(banc.lu.insertTrouve);
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"-", "-"}));
  EXPECT_EQ(banc.MettreAJour(), AvecCrLf(Lignes(script)));
  EXPECT_FALSE(banc.rapport.dateValideVue);
}

// Surveys the very script that was analysed, then checks both the folder and the bytes: no file
// appears beside it, and its content, line ends included, stays the same.
TEST(Moteur, LeReleveNEcritRien) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  banc.Relever(banc.dossier.Chemin("script.sql"));
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
  EXPECT_EQ(DossierTemporaire::Lire(banc.dossier.Chemin("script.sql")), Entree(exemple));
}

TEST(Moteur, AucunChampChoisiSortieIdentique) {
  Banc banc;
  // Fins de ligne mêlées, CR isolé, tabulations, Ctrl-Z : tout sort en lignes CR LF jusqu'au Ctrl-Z.
  banc.Analyser(
      "CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n"
      "\t-- commentaire\n\n"
      "INSERT INTO Commande VALUES (1, '2004-01-31');\r\n"
      "INSERT INTO Commande VALUES (2,\r '2004-01-31');\n\x1a"
      "INSERT INTO Commande VALUES (3, '2004-01-31');\n");
  // An empty selection chooses no field, but the text still goes through the line rewriting: the
  // lone CR after "(2," disappears, and the third INSERT, placed after the Ctrl-Z, isn't copied.
  EXPECT_EQ(banc.MettreAJour(Selection{}),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE);\r\n"
            "\t-- commentaire\r\n\r\n"
            "INSERT INTO Commande VALUES (1, '2004-01-31');\r\n"
            "INSERT INTO Commande VALUES (2, '2004-01-31');\r\n");
  // Both flags speak of the chosen fields only. The two dates are valid, but as their column isn't
  // chosen, no valid date is counted as seen and nothing can be invalid.
  EXPECT_TRUE(banc.rapport.datesValides);
  EXPECT_FALSE(banc.rapport.dateValideVue);
}

// Each update starts again from the analysed script and not from the previous output. The first
// shifts `dateCde` to 2004-02-01; in the second, which chooses only `livraison`, `dateCde` is back
// to 2004-01-31.
TEST(Moteur, DeuxMisesAJourDeSuite) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  const std::string premiere = banc.MettreAJour(test::Indices(2, {0}));
  EXPECT_NE(premiere.find("(1, '2004-02-01', 12.5, '2004-02-15')"), std::string::npos) << premiere;
  EXPECT_EQ(banc.MettreAJour(test::Indices(2, {1})),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\r\n"
            "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-16');\r\n"
            "insert into Commande (livraison, id) values ('2004-03-02',\r\n"
            "2);\r\n");
}

// A name given by hand is matched without regard to case or to the style of quotes:
// commande."LIVRAISON" designates the column written [livraison] in table `Commande`. The other
// column holds the same date and must stay, which shows that the name picked the right one.
TEST(Moteur, ChampsChoisisParLeurNom) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE `Commande` (`dateCde` DATE, [livraison] DATE);\n"
      "INSERT INTO Commande VALUES ('2004-01-31', '2004-01-31');");
  Selection s;
  s.noms = {"commande.\"LIVRAISON\""};
  EXPECT_EQ(banc.MettreAJour(s),
            "CREATE TABLE `Commande` (`dateCde` DATE, [livraison] DATE);\r\n"
            "INSERT INTO Commande VALUES ('2004-01-31', '2004-02-01');\r\n");
}

// Le script lu devient la sortie : rien ne se perd, aucun temporaire ne reste, et les intervalles
// montrés sont ceux des dates écrites.
TEST(Moteur, SortieSurLeScriptLu) {
  // Input and output share a path, so the old dates no longer exist on disk after the update. The
  // returned analysis has to follow: `livraison` goes from 2004-02-15 and 2004-03-01 to 2004-03-15
  // and 2004-04-01, while `dateCde`, not chosen, keeps its interval.
  Banc banc;
  banc.Analyser(Entree(exemple));
  EXPECT_EQ(banc.MettreAJour(test::Indices(2, {1}), test::PlusUnMois(), "script.sql"),
            "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\r\n"
            "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-03-15');\r\n"
            "insert into Commande (livraison, id) values ('2004-04-01',\r\n"
            "2);\r\n");
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"2004-01-31 2004-01-31", "2004-03-15 2004-04-01"}));
  // Une seconde réécriture sur place, de l'autre champ : celui de la première garde les dates
  // qu'elle a écrites.
  banc.MettreAJour(test::Indices(2, {0}), test::PlusUnMois(), "script.sql");
  // The second pass reads the file written by the first. `dateCde` moves from 2004-01-31 to
  // 2004-02-29, and `livraison` must not move a second time nor fall back to its original dates.
  EXPECT_EQ(banc.Intervalles(), (std::vector<std::string>{"2004-02-29 2004-02-29", "2004-03-15 2004-04-01"}));
}

TEST(Moteur, DrapeauxDeLaDerniereMiseAJour) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE T (d DATE);\n"
      "INSERT INTO T VALUES ('2004-01-31');\n"
      "INSERT INTO T VALUES ('1850-01-31');\n"
      "INSERT INTO T VALUES ('pas une date');\n");
  banc.MettreAJour();
  // A copy, because the next update replaces `banc.rapport`.
  const RapportPasse r = banc.rapport;
  EXPECT_FALSE(r.datesValides);
  EXPECT_FALSE(r.formatPlausible);
  // Only 'pas une date' counts. 1850-01-31 is a real date that gets converted; its year affects
  // `formatPlausible` and nothing else.
  EXPECT_EQ(r.nbNonConverties, 1u);
  EXPECT_FALSE(banc.rapport.datesValides);
  // Une mise à jour sans champ choisi ne convertit rien : les drapeaux repartent vrais.
  banc.MettreAJour(Selection{});
  EXPECT_TRUE(banc.rapport.datesValides);
  EXPECT_TRUE(banc.rapport.formatPlausible);
  EXPECT_EQ(banc.rapport.nbNonConverties, 0u);
}

// A single INSERT spread over 81 lines: the column position has to hold from one row to the next,
// so that the third value is shifted each time and the text 'x' before it is left alone. Rows end
// with a comma, except the 80th, which closes the statement.
TEST(Moteur, InstructionDeQuatreVingtsLignes) {
  std::string gabarit = "CREATE TABLE t (id INT, x VARCHAR(40), d DATETIME);\nINSERT INTO t VALUES";
  for (int i = 1; i <= 80; ++i)
    gabarit.append("\n(")
        .append(std::to_string(i))
        .append(", 'x', {{'2004-01-31'|'2004-02-01'}})")
        .append(i < 80 ? "," : ";");
  test::VerifierGabarit(test::CasGabarit{.nom = "quatre_vingts_rangees", .gabarit = gabarit, .datesValides = true});
}

// A table without a date column isn't kept in the catalogue, hence zero tables although one is
// defined. The INSERT is noticed all the same: `insertTrouve` doesn't depend on the table being
// known.
TEST(Moteur, ScriptSansColonneDate) {
  Banc banc;
  banc.Analyser("CREATE TABLE T (a INT, b VARCHAR(10));\nINSERT INTO T VALUES (1, 'x');\n");
  EXPECT_EQ(banc.lu.catalogue.nbTables(), 0u);
  EXPECT_TRUE(banc.lu.champs().empty());
  EXPECT_TRUE(banc.lu.intervalles().empty());
  EXPECT_TRUE(banc.lu.insertTrouve);
}

// Nothing of the first script may survive: neither its tables, nor its intervals, nor the flags
// set by its INSERT. In "C(w:1)" the number is the position of the column, counted from 1.
TEST(Moteur, UneNouvelleAnalyseRemplaceLaPrecedente) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE A (x DATE, y DATE);\nCREATE TABLE B (z DATE);\nINSERT INTO A VALUES ('2004-01-01', NULL);");
  banc.Analyser("CREATE TABLE C (w DATE);\n", "autre.sql");
  EXPECT_EQ(test::Decrire(banc.lu.catalogue), "C(w:1)");
  EXPECT_EQ(banc.lu.champs(), std::vector<std::string>{"C.w"});
  EXPECT_EQ(banc.Intervalles(), std::vector<std::string>{"-"});
  EXPECT_FALSE(banc.lu.insertTrouve);
  EXPECT_FALSE(banc.lu.datesRelevees);
  EXPECT_EQ(banc.lu.catalogue.ChercherNom("A"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Une table nommée par un INSERT avant sa définition

const std::string_view definieApres =
    "INSERT INTO t VALUES ({{'2004-01-31'|'2004-02-01'}});\n"
    "CREATE TABLE t (d DATE);\n"
    "INSERT INTO t VALUES ({{'2004-03-31'|'2004-04-01'}});";

// The first INSERT names `t` before its CREATE TABLE. Its date must count all the same, so the
// interval starts at 2004-01-31 and not at 2004-03-31, and both dates are shifted. The combined
// analysis and update must give the same bytes as the two separate passes.
TEST(Moteur, AnalyseEtMiseAJourEnUneLectureRelisentUnScriptOrdinaire) {
  Banc banc;
  banc.Analyser(Entree(definieApres));
  EXPECT_EQ(banc.Intervalles(), std::vector<std::string>{"2004-01-31 2004-03-31"});
  EXPECT_EQ(banc.MettreAJour(), SortieCrLf(definieApres));

  std::vector<std::string> vus;
  // The callback receives the field names found in the script. It is the caller's chance to look
  // at them before the output is put in place; here it merely records them.
  const ResultatMiseAJour maj = banc.moteur.MettreAJourEnUneLecture(
      banc.dossier.Chemin("script.sql"), banc.dossier.Chemin("une.sql"), {}, test::Tous(), test::PlusUnJour(), banc.obs,
      [&](const std::vector<std::string>& champs) { vus = champs; });
  EXPECT_EQ(vus, std::vector<std::string>{"t.d"});
  EXPECT_EQ(DossierTemporaire::Lire(banc.dossier.Chemin("une.sql")), SortieCrLf(definieApres));
  EXPECT_TRUE(maj.rapport.datesValides);
  EXPECT_EQ(maj.analyse.champs(), std::vector<std::string>{"t.d"});
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"script.sql", "sortie.sql", "une.sql"}));
}

// Un tube ne se lit qu'une fois : l'INSERT venu avant la définition reste tel quel, le reste est
// mis à jour.
TEST(Moteur, MiseAJourEnUneLectureDUnTube) {
  // The named pipe stands for an input that can't be rewound. When `t` becomes known, its first
  // INSERT has already gone by, so 2004-01-31 stays, whereas 2004-03-31 after the definition
  // becomes 2004-04-01.
  Banc banc;
  const std::filesystem::path tube = banc.dossier.Chemin("tube.sql");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  // Declared before the thread, which captures it by reference: the text must live until `join`.
  const std::string texte = Entree(definieApres);
  // Writing needs its own thread, since opening a named pipe for writing blocks until a reader
  // opens the other end. In a single thread the test would wait for ever on its own reader.
  std::thread ecrivain([&] {
    std::ofstream f(tube, std::ios::binary);
    f << texte;
  });
  const ResultatMiseAJour maj = banc.moteur.MettreAJourEnUneLecture(tube, banc.dossier.Chemin("sortie.sql"), {},
                                                                    test::Tous(), test::PlusUnJour(), banc.obs);
  ecrivain.join();
  EXPECT_EQ(DossierTemporaire::Lire(banc.dossier.Chemin("sortie.sql")),
            "INSERT INTO t VALUES ('2004-01-31');\r\nCREATE TABLE t (d DATE);\r\n"
            "INSERT INTO t VALUES ('2004-04-01');\r\n");
  EXPECT_EQ(maj.analyse.champs(), std::vector<std::string>{"t.d"});
}

// With no date column there is nothing to shift, so the existing output is kept instead of being
// replaced by a mere copy of the script. The callback is still called, with an empty list, and the
// report keeps `datesValides` true.
TEST(Moteur, MiseAJourEnUneLectureSansColonneDateNEcritRien) {
  Banc banc;
  banc.Ecrire("CREATE TABLE t (a INT);\nINSERT INTO t VALUES (1);\n");
  const auto sortie = banc.Ecrire("ancienne sortie\n", "sortie.sql");
  bool vu = false;
  const RapportPasse r =
      banc.moteur
          .MettreAJourEnUneLecture(banc.dossier.Chemin("script.sql"), sortie, {}, test::Tous(), test::PlusUnJour(),
                                   banc.obs, [&](const std::vector<std::string>& champs) { vu = champs.empty(); })
          .rapport;
  EXPECT_TRUE(vu);
  EXPECT_TRUE(r.datesValides);
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"script.sql", "sortie.sql"}));
}

// `verifier` peut encore refuser la liste des champs : la cible reste intacte.
TEST(Moteur, MiseAJourEnUneLectureRefuseeParLaVerification) {
  // The exception thrown by the callback must reach the caller with its own type, and leave
  // neither a changed output nor an extra file in the folder.
  Banc banc;
  banc.Ecrire(Entree(exemple));
  const auto sortie = banc.Ecrire("ancienne sortie\n", "sortie.sql");
  EXPECT_THROW(banc.moteur.MettreAJourEnUneLecture(
                   banc.dossier.Chemin("script.sql"), sortie, {}, test::Tous(), test::PlusUnJour(), banc.obs,
                   [](const std::vector<std::string>&) { throw std::runtime_error("champ inconnu"); }),
               std::runtime_error);
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"script.sql", "sortie.sql"}));
}

// ---------------------------------------------------------------------------------------------
// Compte rendu des valeurs non converties

TEST(Moteur, ValeursNonConvertiesLigneChampEtTexte) {
  Banc banc;
  banc.Analyser(
      "CREATE TABLE a (x INT, d DATE);\nCREATE TABLE \"B\" (e DATE, f DATE);\n"
      "INSERT INTO a VALUES (1, '2004-02-30'), (2,\n  'hier');\n"
      "INSERT INTO \"B\" VALUES (NULL, 20040101), ('', \"2004-01-01\");\n");
  banc.MettreAJour();
  const RapportPasse r = banc.rapport;
  EXPECT_EQ(r.nbNonConverties, 4u);
  EXPECT_EQ(r.LignesNonConverties(banc.lu.champs()),
            (std::vector<std::string>{"ligne 3\ta.d\t'2004-02-30'", "ligne 4\ta.d\t'hier'",
                                      "ligne 5\t\"B\".f\t20040101", "ligne 5\t\"B\".e\t''"}));
  // Le relevé de l'analyse signale les mêmes valeurs.
  EXPECT_EQ(banc.lu.rapport.LignesNonConverties(banc.lu.champs()), r.LignesNonConverties(banc.lu.champs()));
}

TEST(Moteur, VingtValeursNonConvertiesGardeesLesAutresComptees) {
  Banc banc;
  std::string script = "CREATE TABLE t (d DATE);\n";
  for (int i = 1; i <= 25; ++i) script.append("INSERT INTO t VALUES ('x").append(std::to_string(i)).append("');\n");
  banc.Analyser(script);
  banc.MettreAJour();
  const RapportPasse r = banc.rapport;
  EXPECT_EQ(r.nbNonConverties, 25u);
  ASSERT_EQ(r.nonConverties.size(), RapportPasse::nbNonConvertiesGardees);
  const std::vector<std::string> lignes = r.LignesNonConverties(banc.lu.champs());
  // Twenty detailed lines plus one closing line, which gives the remainder: 25 - 20 = 5.
  ASSERT_EQ(lignes.size(), 21u);
  EXPECT_EQ(lignes.front(), "ligne 2\tt.d\t'x1'");
  EXPECT_EQ(lignes[19], "ligne 21\tt.d\t'x20'");
  EXPECT_EQ(lignes.back(), "\u2026 et 5 autres valeurs non converties");
}

// The limit applies to the report alone. The value has 3002 characters with its quotes; the report
// keeps the first 1024, that is the opening quote and 1023 x, then an ellipsis, while the output
// file receives the value whole.
TEST(Moteur, ValeurNonConvertieTresLongueCoupeeAuCompteRendu) {
  Banc banc;
  const std::string longue = "'" + std::string(3000, 'x') + "'";
  banc.Analyser("CREATE TABLE t (d DATE);\nINSERT INTO t VALUES (" + longue + ");");
  banc.MettreAJour();
  const RapportPasse r = banc.rapport;
  ASSERT_EQ(r.nonConverties.size(), 1u);
  EXPECT_EQ(r.nonConverties[0].texte, longue.substr(0, 1024) + "\u2026");
  EXPECT_EQ(DossierTemporaire::Lire(banc.dossier.Chemin("sortie.sql")),
            "CREATE TABLE t (d DATE);\r\nINSERT INTO t VALUES (" + longue + ");\r\n");
}

// Chaque champ choisi a son compte de dates décalées et de valeurs restées telles quelles ;
// chaque valeur gardée, sa raison.
TEST(Moteur, CompteRenduParChampEtRaisons) {
  // Two months take 2004-01-31 to 2004-03-31 and 2004-02-29 to 2004-04-29, hence two shifted dates
  // for `a`. For `c`, 9999-12-15 would pass the year 9999, and the NULL counts on neither side.
  // `d` isn't chosen and so has no line.
  Banc banc;
  banc.Analyser(
      "CREATE TABLE T (a DATE, b DATE, c DATE, d DATE);\n"
      "INSERT INTO T VALUES ('2004-01-31', 'hier', '9999-12-15', '2004-01-01');\n"
      "INSERT INTO T VALUES ('2004-02-29', '2004-02-30', NULL, '2004-01-02');\n");
  ReglagesDates deuxMois = test::PlusUnMois();
  deuxMois.nombre = 2;
  banc.MettreAJour(test::Indices(4, {0, 1, 2}), deuxMois);
  const RapportPasse& r = banc.rapport;
  EXPECT_EQ(r.LignesParChamp(banc.lu.champs()),
            (std::vector<std::string>{"T.a : 2 dates décalées, 0 valeur non convertie",
                                      "T.b : 0 date décalée, 2 valeurs non converties",
                                      "T.c : 0 date décalée, 1 valeur non convertie"}));
  ASSERT_EQ(r.nonConverties.size(), 3u);
  // The reasons follow the order of the script, not that of the fields: 'hier' and 9999-12-15 come
  // from the first row, 2004-02-30 from the second.
  EXPECT_EQ(r.nonConverties[0].raison, Raison::pasUneDate);
  EXPECT_EQ(r.nonConverties[1].raison, Raison::horsCalendrier);
  EXPECT_EQ(r.nonConverties[2].raison, Raison::dateInvalide);
  EXPECT_EQ(r.nbDecalees(), 2u);
  EXPECT_EQ(r.nbChampsDecales(), 1u);
  EXPECT_EQ(r.nbHorsCalendrier, 1u);
  // A single alert sums up the pass. Here invalid dates and a date outside the calendar occur
  // together, and the invalid dates win.
  EXPECT_EQ(r.alerte(), RapportPasse::Alerte::datesInvalides);
  // La date qui sortirait du calendrier reste telle quelle.
  EXPECT_NE(DossierTemporaire::Lire(banc.dossier.Chemin("sortie.sql")).find("'9999-12-15'"), std::string::npos);
}

// L'ordre des passes de la lecture d'un script, décidé pour les deux faces.
TEST(Moteur, LireScriptsDansLOrdre) {
  Banc banc;
  const auto avecInserts = banc.Ecrire("CREATE TABLE T (d DATE);\nINSERT INTO T VALUES ('2004-01-31');\n", "a.sql");
  const auto definitions = banc.Ecrire("CREATE TABLE T (d DATE);\n", "b.sql");
  const auto sansDate = banc.Ecrire("CREATE TABLE T (n INT);\n", "c.sql");
  const auto inserts = banc.Ecrire("INSERT INTO T VALUES ('2010-06-15');\n", "i.sql");
  int nbDemandes = 0;
  // Captured by reference below, so that emptying it at the end of the test changes the answer of
  // the same callback.
  std::optional<std::filesystem::path> reponse = inserts;
  // Stands for the user who is asked for a script of insertions. The question may come only once
  // the definitions are read and while no date has been surveyed, which is why the checks sit
  // inside the callback.
  const Moteur::DemandeInserts demander = [&](const ResultatAnalyse& lues) {
    ++nbDemandes;
    EXPECT_EQ(lues.champs(), std::vector<std::string>{"T.d"});
    EXPECT_FALSE(lues.datesRelevees);
    return reponse;
  };
  // The cases are filled by position: first the inputs, down to `relever`, then the expected
  // number of questions, the script retained for the update and the intervals. A member inserted
  // in the middle would shift the meaning of the values in each case.
  const struct {
    const char* nom;
    std::filesystem::path creation;
    std::optional<std::filesystem::path> inserts;
    bool relever;
    int nbDemandes;
    std::filesystem::path copie;  // le script que la mise à jour recopiera
    std::vector<std::string> intervalles;
  } cas[] = {
      {"INSERT dans le script de création : rien à demander",
       avecInserts,
       std::nullopt,
       true,
       0,
       avecInserts,
       {"2004-01-31 2004-01-31"}},
      {"définitions seules : le script d'insertions demandé",
       definitions,
       std::nullopt,
       true,
       1,
       inserts,
       {"2010-06-15 2010-06-15"}},
      {"sans colonne date : rien d'autre", sansDate, std::nullopt, true, 0, sansDate, {}},
      {"script d'insertions donné : ses dates, pas celles du script de création",
       avecInserts,
       inserts,
       true,
       0,
       inserts,
       {"2010-06-15 2010-06-15"}},
      {"sans relevé : le script d'insertions retenu", avecInserts, inserts, false, 0, inserts, {"-"}},
      {"le même script deux fois", avecInserts, avecInserts, true, 0, avecInserts, {"2004-01-31 2004-01-31"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The counter is shared by the cases, so it restarts before each reading.
    nbDemandes = 0;
    const ResultatAnalyse lu =
        banc.moteur.LireScripts(c.creation, c.inserts, demander, {}, test::PlusUnJour(), banc.obs, c.relever);
    EXPECT_EQ(nbDemandes, c.nbDemandes);
    EXPECT_EQ(lu.inserts, c.copie);
    // When the survey is turned off the interval stays "-", even though both scripts of that case
    // contain dates: the path is retained without its dates being recorded.
    EXPECT_EQ(TextesIntervalles(lu.intervalles()), c.intervalles);
  }
  // Rien de choisi : rien d'autre n'est lu.
  reponse.reset();
  const ResultatAnalyse lu =
      banc.moteur.LireScripts(definitions, std::nullopt, demander, {}, test::PlusUnJour(), banc.obs);
  EXPECT_FALSE(lu.datesRelevees);
  EXPECT_EQ(lu.inserts, definitions);
}

// ---------------------------------------------------------------------------------------------
// Échecs et interruptions : la cible reste telle qu'elle était, rien n'est rendu

TEST(Moteur, ScriptIntrouvableNEcritRien) {
  // The five ways into the engine must fail with the same message for a missing file. The first
  // analysis is needed to have a valid result to pass on, so that the missing path is the only
  // cause of failure.
  Banc banc;
  banc.Analyser(Entree(exemple));
  const auto absent = banc.dossier.Chemin("absent.sql");
  EXPECT_EQ(MessageEchec([&] { banc.moteur.AnalyserCreate(absent, {}, test::PlusUnJour(), banc.obs); }),
            "Fichier introuvable.");
  EXPECT_EQ(MessageEchec([&] { banc.moteur.ReleverDates(banc.lu, absent, test::PlusUnJour(), banc.obs); }),
            "Fichier introuvable.");
  EXPECT_EQ(MessageEchec([&] {
              banc.moteur.LireScripts(banc.dossier.Chemin("script.sql"), absent, {}, {}, test::PlusUnJour(), banc.obs);
            }),
            "Fichier introuvable.");
  EXPECT_EQ(MessageEchec([&] {
              banc.moteur.MettreAJourEnUneLecture(absent, banc.dossier.Chemin("sortie.sql"), {}, test::Tous(),
                                                  test::PlusUnJour(), banc.obs);
            }),
            "Fichier introuvable.");
  // `MettreAJour` has no parameter for its input script, so the missing path goes in through the
  // copied analysis.
  EXPECT_EQ(MessageEchec([&] {
              banc.moteur.MettreAJour(banc.Autre(absent), banc.dossier.Chemin("sortie.sql"), test::Tous(),
                                      test::PlusUnJour(), banc.obs);
            }),
            "Fichier introuvable.");
  // Neither "sortie.sql" nor a temporary file may have been created before the failure was
  // noticed.
  EXPECT_EQ(banc.dossier.Contenu(), std::set<std::string>{"script.sql"});
}

// A folder exists, so this isn't the "not found" case and the message must differ. The calls go
// straight to the engine with `banc.lu` as input, which must still show the same intervals after
// the failures.
TEST(Moteur, EchecDeLectureLaisseLesIntervallesEtLaSortie) {
  Banc banc;
  banc.Analyser(Entree(exemple));
  const std::vector<std::string> avant = banc.Intervalles();
  const auto dossierSql = banc.dossier.Chemin("dossier.sql");
  std::filesystem::create_directory(dossierSql);
  const std::string eisdir = "Ce nom est celui d'un dossier.";
  EXPECT_EQ(MessageEchec([&] { banc.moteur.ReleverDates(banc.lu, dossierSql, test::PlusUnJour(), banc.obs); }), eisdir);
  EXPECT_EQ(MessageEchec([&] { banc.moteur.AnalyserCreate(dossierSql, {}, test::PlusUnJour(), banc.obs); }), eisdir);
  EXPECT_EQ(banc.Intervalles(), avant);
  const auto sortie = banc.Ecrire("ancienne sortie\n", "sortie.sql");
  EXPECT_THROW(banc.moteur.MettreAJour(banc.Autre(dossierSql), sortie, test::Tous(), test::PlusUnJour(), banc.obs),
               ErreurFichier);
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"dossier.sql", "script.sql", "sortie.sql"}));
}

// Makes the write fail once part of the output has been produced. The script exceeds 4,000,000
// bytes against a limit of 1 << 20, or 1,048,576, so the failure falls well before the end.
TEST(Moteur, EchecDEcritureEnCoursDeParcours) {
  Banc banc;
  std::string script = "CREATE TABLE T (id INT, d DATE);\n";
  for (int i = 0; i < 100000; ++i)
    script.append("INSERT INTO T VALUES (").append(std::to_string(i)).append(", '2004-01-31');\n");
  banc.Analyser(script);
  const auto sortie = banc.Ecrire("ancienne sortie\n", "sortie.sql");
  // Forgets the progress of the analysis, which went through the whole script; the checks below
  // need the lines seen by the failed update.
  banc.obs.lignes.clear();
  std::string message;
  {
    // Set only after the script and the old output are written, as they must not run into the
    // limit, and confined to this block so that the last update can succeed.
    test::LimiteTailleFichier limite(1 << 20);
    message = MessageEchec([&] { banc.MettreAJour(); });
  }
  EXPECT_EQ(message, "Fichier trop grand.");
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"script.sql", "sortie.sql"}));
  // L'avancement s'est arrêté au milieu du script.
  ASSERT_FALSE(banc.obs.lignes.empty());
  EXPECT_GT(banc.obs.lignes.back(), 1);
  // The script has 100001 lines, one CREATE and 100000 INSERT. Stopping below that shows that the
  // error came out during the pass, not after it.
  EXPECT_LT(banc.obs.lignes.back(), 100001);
  // Rien n'est resté ouvert : la même mise à jour, sans limite, va au bout.
  EXPECT_EQ(banc.MettreAJour().substr(0, 34), "CREATE TABLE T (id INT, d DATE);\r\n");
}

// Stops each of the four passes at once and expects the Interruption to reach the caller instead
// of a partial result.
TEST(Moteur, InterruptionLaisseLaCible) {
  Banc banc;
  std::string script = "CREATE TABLE T (id INT, d DATE);\n";
  for (int i = 0; i < 1000; ++i)
    script.append("INSERT INTO T VALUES (").append(std::to_string(i)).append(", '2004-01-31');\n");
  // Done with the ordinary observer, which doesn't stop: the survey and the update below need a
  // complete analysis to start from.
  banc.Analyser(Entree(exemple));
  banc.Ecrire(script, "long.sql");
  const auto sortie = banc.Ecrire("ancienne sortie\n", "sortie.sql");
  // L'observateur est interrogé à chaque bloc lu, le premier compris : arrêt à la première question.
  ObservateurTest arret;
  arret.arreterApres = 0;
  EXPECT_THROW(banc.moteur.AnalyserCreate(banc.dossier.Chemin("long.sql"), {}, test::PlusUnJour(), arret),
               Interruption);
  // The observer counts its questions from one call to the next; resetting it gives each pass the
  // same starting point, with the stop due at the first question.
  arret.nbInterrogations = 0;
  EXPECT_THROW(banc.moteur.ReleverDates(banc.lu, banc.dossier.Chemin("long.sql"), test::PlusUnJour(), arret),
               Interruption);
  arret.nbInterrogations = 0;
  EXPECT_THROW(banc.moteur.MettreAJour(banc.lu, sortie, test::Tous(), test::PlusUnJour(), arret), Interruption);
  arret.nbInterrogations = 0;
  EXPECT_THROW(banc.moteur.MettreAJourEnUneLecture(banc.dossier.Chemin("long.sql"), sortie, {}, test::Tous(),
                                                   test::PlusUnJour(), arret),
               Interruption);
  EXPECT_EQ(DossierTemporaire::Lire(sortie), "ancienne sortie\n");
  EXPECT_EQ(banc.dossier.Contenu(), (std::set<std::string>{"long.sql", "script.sql", "sortie.sql"}));
}

}  // namespace
}  // namespace morvelle
