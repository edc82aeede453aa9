// morvelle-cli de bout en bout : sortie standard, sortie d'erreur, code de sortie et octets du
// script écrit.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LigneCommande.h"

namespace {

using namespace morvelle::test;

// L'exemple d'une exécution complète : définitions et insertions dans le même script, une
// instruction sur deux lignes.
const std::string commandes =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n"
    "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');\n"
    "insert into Commande (livraison, id) values ('2004-03-01',\n"
    "2);\n";

// Ouvre le tube nommé `chemin` en écriture, une fois que l'outil l'a ouvert en lecture (au plus
// 30 s) ; -1 sinon.
int OuvrirEnEcriture(const fs::path& chemin) {
  // 15000 tries with a 2 ms sleep between them make up the 30 s; a tool that never opens the pipe
  // costs the test that delay instead of hanging it.
  for (int essai = 0; essai < 15000; ++essai) {
    // With O_NONBLOCK, opening a FIFO for writing fails (ENXIO) as long as no process has it open
    // for reading. A valid descriptor is therefore proof that the tool has reached the point where
    // it opens the pipe, and the tests use this as their synchronisation point.
    const int fd = open(chemin.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      // Setting the flags to 0 removes O_NONBLOCK; F_SETFL ignores the access mode, so the
      // descriptor stays write-only. Without this, a write to a full pipe would fail with EAGAIN
      // and EcrireFd would stop halfway through the script.
      fcntl(fd, F_SETFL, 0);
      return fd;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

// Writes the whole view, going on after a partial write. It gives up silently on the first error,
// so a tool that stopped reading shows up in the assertions on its exit code and output, not here.
// The tests that call it set SIGPIPE to SIG_IGN first, otherwise a closed reader would kill the
// test process.
void EcrireFd(int fd, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t n = write(fd, octets.data(), octets.size());
    if (n <= 0) return;
    octets.remove_prefix(static_cast<std::size_t>(n));
  }
}

// --- Liste des intervalles -------------------------------------------------------------------

struct CasListe {
  // Goes to SCOPED_TRACE, so that a failed assertion names its row.
  const char* nom;
  std::string creation;
  std::optional<std::string> inserts;  // second script, sinon le script de création est relu
  // Placed before the script names on the command line.
  std::vector<std::string> options;
  std::string attendu;
  // The default lets a row leave the field out when nothing is expected on standard error.
  std::string erreur = "";
};

// Each row runs the tool without --sortie, which selects the list: one line per date column, name,
// earliest and latest date separated by tabs, with "-" twice when the column holds no date. The
// exit code is 0 in every row, even the one that also gets a format warning on standard error.
TEST_F(LigneCommande, ListeLesIntervallesDansLOrdreDesChamps) {
  // The expected dates come out as YYYY-MM-DD whatever the script's own order: with --ordre jma,
  // '17/05/2004' and '1/2/2003' give 2003-02-01 and 2004-05-17. With --millesime, '04-05-07' is
  // read as 2004-05-07. Names keep the quotes of the script, as `clients`.`date_naissance` shows.
  const CasListe cas[] = {
      {"exemple complet",
       commandes,
       std::nullopt,
       {},
       "Commande.dateCde\t2004-01-31\t2004-01-31\nCommande.livraison\t2004-02-15\t2004-03-01\n"},
      {"champ sans date relevée",
       "CREATE TABLE T (a DATE, b DATE);\nINSERT INTO T VALUES ('2001-02-03', NULL);\n",
       std::nullopt,
       {},
       "T.a\t2001-02-03\t2001-02-03\nT.b\t-\t-\n"},
      {"script sans INSERT", "CREATE TABLE T (a DATE);\n", std::nullopt, {}, "T.a\t-\t-\n"},
      {"noms cités tels qu'écrits",
       "CREATE TABLE `clients` (`id` int, `date_naissance` date);\n"
       "INSERT INTO `clients` VALUES (1,'1970-05-04'),(2,'1965-11-30');\n",
       std::nullopt,
       {},
       "`clients`.`date_naissance`\t1965-11-30\t1970-05-04\n"},
      {"années hors 1900-2100 et sur un chiffre",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('0005-01-02');\nINSERT INTO T VALUES ('9999-12-31');\n",
       std::nullopt,
       {},
       "T.a\t0005-01-02\t9999-12-31\n",
       formatDouteux},
      {"deux scripts",
       "CREATE TABLE T (a DATE);\n",
       "INSERT INTO T VALUES ('2010-10-10');\nINSERT INTO T VALUES ('2009-09-09');\n",
       {},
       "T.a\t2009-09-09\t2010-10-10\n"},
      {"ordre jma",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('17/05/2004'), ('1/2/2003');\n",
       std::nullopt,
       {"--ordre", "jma"},
       "T.a\t2003-02-01\t2004-05-17\n"},
      {"millésime implicite",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('04-05-07');\n",
       std::nullopt,
       {"--millesime"},
       "T.a\t2004-05-07\t2004-05-07\n"},
  };
  for (const CasListe& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("creation.sql", c.creation));
    // The order on the command line matters: the creation script first, the inserts second. With
    // no second script the single file has to supply both the definitions and the values.
    if (c.inserts) args.push_back(Fichier("inserts.sql", *c.inserts));
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, c.attendu);
    EXPECT_EQ(r.erreur, c.erreur);
  }
}

// Without a date column there is nothing to list and nothing to shift: the status text goes to
// standard error, the exit code stays 0 and no output file appears, even when one was asked for.
TEST_F(LigneCommande, ScriptSansColonneDateNeDonneQueLeTexteDEtat) {
  std::string script =
      Fichier("c.sql", "CREATE TABLE T (id INTEGER, nom VARCHAR(10));\nINSERT INTO T VALUES (1, 'a');\n");
  // Two runs on the same script: the plain list, then an update with -o and --tous.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{script}, std::vector<std::string>{script, "-o", "out.sql", "--tous"}}) {
    // The two argument lists have 1 and 4 elements, which is enough to tell the runs apart in a
    // failure.
    SCOPED_TRACE(args.size());
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, aucunChampDate);
    // The tool gets the relative name out.sql and the test looks for it under Chemin, which relies
    // on the tool being run from the test's own folder.
    EXPECT_FALSE(fs::exists(Chemin("out.sql")));
  }
}

// --- Mise à jour ----------------------------------------------------------------------------

struct CasMiseAJour {
  const char* nom;
  std::string script;
  // Holds the choice of fields and the shift; the loop adds the script and the output name itself.
  std::vector<std::string> options;
  std::string attendu;
};

// One table name is quoted and the other is bare, and the three date columns have distinct names,
// so a row can shift one field and show that the other two kept their values.
const std::string deuxTables =
    "CREATE TABLE \"Client\" (id INTEGER, naissance DATE);\n"
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, livraison DATE);\n"
    "INSERT INTO \"Client\" VALUES (1, '1970-01-31');\n"
    "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-15');\n";

// Runs an update per row and compares the written file byte for byte. The scripts mostly use LF
// and one mixes CR LF, LF and a last line without an ending, while the expected text is built by
// Crlf in each row: line endings are normalised, and everything outside the chosen dates is kept.
TEST_F(LigneCommande, MetAJourLesChampsChoisis) {
  const std::string creationClient = "CREATE TABLE \"Client\" (id INTEGER, naissance DATE);";
  const std::string creationCommande = "CREATE TABLE Commande (id INTEGER, dateCde DATE, livraison DATE);";
  // Worked values: 2004-01-31 plus one month has no 31 February and stops at 2004-02-29. With
  // --conserver-jour, Monday 2004-05-17 plus one year falls on Tuesday 2005-05-17 and moves on to
  // Monday 2005-05-23. '17/05/04' plus 10 days keeps its order and slashes but gets a four-digit
  // year, '27/05/2004'. Field names match without regard to case or quote style.
  const CasMiseAJour cas[] = {
      {"exemple complet, +1 mois, --tous",
       commandes,
       {"--tous", "--decalage", "+1m"},
       Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
             "INSERT INTO Commande VALUES (1, '2004-02-29', 12.5, '2004-03-15');",
             "insert into Commande (livraison, id) values ('2004-04-01',", "2);"})},
      {"sans décalage rien ne change",
       commandes,
       {"--tous"},
       Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
             "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, '2004-02-15');",
             "insert into Commande (livraison, id) values ('2004-03-01',", "2);"})},
      {"--champ sans casse ni guillemets",
       deuxTables,
       {"--champ", "commande.LIVRAISON", "--decalage", "-1j"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1970-01-31');",
             "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-14');"})},
      {"--champ cité d'une table citée",
       deuxTables,
       {"--champ", "`client`.\"NAISSANCE\"", "--decalage", "+1a"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1971-01-31');",
             "INSERT INTO Commande VALUES (1, '2004-01-31', '2004-02-15');"})},
      {"--champ répété et forme --champ=",
       deuxTables,
       {"--champ=Client.naissance", "--champ", "Commande.dateCde", "--decalage=+2j"},
       Crlf({creationClient, creationCommande, "INSERT INTO \"Client\" VALUES (1, '1970-02-02');",
             "INSERT INTO Commande VALUES (1, '2004-02-02', '2004-02-15');"})},
      {"--conserver-jour après un an (17 mai 2004 est un lundi)",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n",
       {"--tous", "--decalage", "1a", "--conserver-jour"},
       Crlf({"CREATE TABLE T (a DATE);", "INSERT INTO T VALUES ('2005-05-23');"})},
      {"ordre jma et millésime",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('17/05/04'), (NULL);\n",
       {"--tous", "--ordre", "jma", "--millesime", "--decalage", "+10j"},
       Crlf({"CREATE TABLE T (a DATE);", "INSERT INTO T VALUES ('27/05/2004'), (NULL);"})},
      {"fins de ligne CR LF, LF et dernière ligne sans fin",
       "CREATE TABLE T (a DATE);\r\n-- rien\n\nINSERT INTO T VALUES ('2004-12-31');",
       {"--tous", "--decalage", "+1j"},
       Crlf({"CREATE TABLE T (a DATE);", "-- rien", "", "INSERT INTO T VALUES ('2005-01-01');"})},
  };
  for (const CasMiseAJour& c : cas) {
    SCOPED_TRACE(c.nom);
    // A fresh copy for each row, since the script and the output name are appended to it.
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("script.sql", c.script));
    args.push_back("-o");
    args.push_back("sortie.sql");
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, "");
    // A clean update is silent: any report or warning on standard error fails the row, so these
    // scripts must hold only dates that convert without remark.
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(Lire(Chemin("sortie.sql")), c.attendu);
  }
}

// The same update is asked for through each spelling of the output option and several argument
// orders; one expected text serves them all, so any difference comes from the parsing of the
// command line.
TEST_F(LigneCommande, FormesDeLaSortie) {
  std::string script = Fichier("script.sql", commandes);
  // One day less on each date: 2004-01-31 becomes 2004-01-30, 2004-02-15 becomes 2004-02-14, and
  // 2004-03-01 goes back to 2004-02-29 because 2004 is a leap year.
  const std::string attendu =
      Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
            "INSERT INTO Commande VALUES (1, '2004-01-30', 12.5, '2004-02-14');",
            "insert into Commande (livraison, id) values ('2004-02-29',", "2);"});
  // The last row names the same script twice and still expects the text once: a script given as
  // both creation and inserts counts as a single script.
  struct {
    const char* nom;
    std::vector<std::string> args;
  } cas[] = {
      {"-o F", {"-o", "f.sql", "--tous", "--decalage", "-1j", script}},
      {"-oF", {"-of.sql", "--tous", "--decalage", "-1j", script}},
      {"--sortie F", {"--sortie", "f.sql", "--tous", "--decalage", "-1j", script}},
      {"--sortie=F", {"--sortie=f.sql", "--tous", "--decalage", "-1j", script}},
      {"options après les noms", {script, "--tous", "-o", "f.sql", "--decalage", "-1j"}},
      {"options entre les noms", {script, "--tous", script, "--decalage", "-1j", "-o", "f.sql"}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(Lire(Chemin("f.sql")), attendu);
    // Removed after each row, so that a spelling which writes nothing cannot pass on the file left
    // by the row before.
    fs::remove(Chemin("f.sql"));
  }

  SCOPED_TRACE("-o - : le script sur la sortie standard");
  // Here the script itself takes standard output, so it is compared with r.sortie; standard error
  // still has to stay empty.
  Resultat r = Lancer({script, "-o", "-", "--tous", "--decalage", "-1j"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(r.sortie, attendu);
}

TEST_F(LigneCommande, DoubleTiretTermineLesOptions) {
  // The returned path is not used: the argument has to be the bare name, starting with a dash, or
  // the test would not exercise the double dash at all.
  Fichier("-t.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n");
  Resultat r = Lancer({"--", "-t.sql"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.sortie, "T.a\t2004-05-17\t2004-05-17\n");
}

// The output is the script being read, so the new text cannot simply overwrite it as it goes. The
// result must be complete, with dateCde moved from 2004-01-31 to 2004-02-01 and livraison
// untouched because it was not chosen.
TEST_F(LigneCommande, SortieSurLeScriptLuLeMetAJourSansRienPerdre) {
  std::string script = Fichier("script.sql", commandes);
  Resultat r = Lancer({script, "-o", script, "--champ", "Commande.dateCde", "--decalage", "+1j"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(Lire(script),
            Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
                  "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-15');",
                  "insert into Commande (livraison, id) values ('2004-03-01',", "2);"}));
  // The folder holds the script and nothing else: no temporary file stays behind after an in-place
  // update.
  EXPECT_EQ(Contenu(), std::vector<std::string>{"script.sql"});
}

// --- Jusqu'à une date, aperçu -----------------------------------------------------------------

// T.a va du 25 décembre 2012 au jeudi 31 janvier 2013, T.b n'a qu'une date, T.c aucune.
const std::string troisChamps =
    "CREATE TABLE T (a DATE, b DATE, c DATE);\n"
    "INSERT INTO T VALUES ('2012-12-25', '2020-06-01', NULL), ('2013-01-31', NULL, NULL);\n";

// --jusqua derives the shift from the latest date among the chosen fields and announces it on
// standard error. For T.a, from 2013-01-31 to 2024-12-01 is 4322 days, and 2012-12-25 moves by the
// same amount to 2024-10-25. With --tous the latest date is 2020-06-01 of T.b, which gives a
// negative shift for 2010-01-01.
TEST_F(LigneCommande, JusquaUneDate) {
  // With --conserver-jour the shift is rounded down to whole weeks: 4322 days hold 617 weeks, so
  // 4319 days, and Thursday 2013-01-31 lands on Thursday 2024-11-28, three days short of the
  // target.
  struct {
    const char* nom;
    std::vector<std::string> options;
    std::string erreur;
    std::string insert;  // ligne INSERT écrite
  } cas[] = {
      {"la plus récente date de T.a devient le 1er décembre 2024",
       {"--champ", "T.a", "--jusqua", "2024-12-01"},
       "Décalage choisi : +4322j\n",
       "INSERT INTO T VALUES ('2024-10-25', '2020-06-01', NULL), ('2024-12-01', NULL, NULL);"},
      {"semaines entières : le jeudi le plus proche sans dépasser",
       {"--champ", "T.a", "--conserver-jour", "--jusqua=2024-12-01"},
       "Décalage choisi : +4319j\n",
       "INSERT INTO T VALUES ('2024-10-22', '2020-06-01', NULL), ('2024-11-28', NULL, NULL);"},
      {"vers le passé, la plus récente de tous les champs",
       {"--tous", "--jusqua", "2010-01-01"},
       "Décalage choisi : -3804j\n",
       "INSERT INTO T VALUES ('2002-07-27', '2010-01-01', NULL), ('2002-09-02', NULL, NULL);"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    // The script name and the output option follow the row's options; `args` is a copy, so the
    // table itself is not altered.
    args.insert(args.end(), {Fichier("s.sql", troisChamps), "-o", "out.sql"});
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    // The whole of standard error is compared: the chosen shift is the only thing said when all
    // dates convert.
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(Chemin("out.sql")), Crlf({"CREATE TABLE T (a DATE, b DATE, c DATE);", c.insert}));
  }
}

// The expected shift depends on the day of the run, so it is computed here in the same way as a
// user would: days from 2013-01-31, the latest date of T.a, to today.
TEST_F(LigneCommande, JusquaAujourdhui) {
  const std::string script = Fichier("s.sql", troisChamps);
  // Le jour peut changer pendant le lancement : la veille et le lendemain de minuit conviennent.
  auto attendu = [] {
    // The current day is taken in local time, through localtime_r. Near midnight UTC and local
    // dates differ, and the count would be off by one if the two sides did not use the same one.
    const std::time_t maintenant = std::time(nullptr);
    std::tm local{};
    localtime_r(&maintenant, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections before the date is
    // turned into a day count that can be subtracted.
    const auto jour =
        std::chrono::sys_days{std::chrono::year{local.tm_year + 1900} / static_cast<unsigned>(local.tm_mon + 1) /
                              static_cast<unsigned>(local.tm_mday)};
    const auto ecart = jour - std::chrono::sys_days{std::chrono::year{2013} / 1 / 31};
    // The plus sign can be written as a constant because today is later than 2013-01-31.
    return "Décalage choisi : +" + std::to_string(ecart.count()) + "j\n";
  };
  const std::string avant = attendu();
  Resultat r = Lancer({script, "--champ", "T.a", "--jusqua", "aujourdhui", "-o", "out.sql"});
  EXPECT_EQ(r.code, 0);
  // attendu() is called again only if the value computed before the run does not match, so it then
  // sees the new day if midnight passed in between.
  EXPECT_TRUE(r.erreur == avant || r.erreur == attendu()) << r.erreur;
}

// Each refusal is a usage error with code 2, whether it can be seen from the arguments alone, like
// --decalage next to --jusqua in either order, or only after the script was read, like T.c, which
// holds no date. The output must not exist afterwards.
TEST_F(LigneCommande, JusquaRefuse) {
  const std::string script = Fichier("s.sql", troisChamps);
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string message;
    // Empty for the rows that need no special start; the last row uses it to put the script on
    // standard input. --jusqua has to know the latest date before it writes the first one, which
    // means reading the script twice, and standard input is refused for that.
    Lancement lancement;
  } cas[] = {
      {"avec --decalage avant",
       {script, "--tous", "-o", "out.sql", "--decalage", "+1j", "--jusqua", "2024-12-01"},
       "--jusqua et --decalage ne vont pas ensemble",
       {}},
      {"avec --decalage après",
       {script, "--tous", "-o", "out.sql", "--jusqua", "2024-12-01", "--decalage", "+1j"},
       "--jusqua et --decalage ne vont pas ensemble",
       {}},
      {"sans champ choisi", {script, "--apercu", "--jusqua", "2024-12-01"}, "--jusqua demande --champ ou --tous", {}},
      {"date impossible",
       {script, "--tous", "-o", "out.sql", "--jusqua", "2024-02-30"},
       "date invalide « 2024-02-30 » : AAAA-MM-JJ ou aujourdhui attendu",
       {}},
      {"pas une date", {script, "--tous", "-o", "out.sql", "--jusqua", "demain"}, "date invalide « demain »", {}},
      {"champ sans date relevée",
       {script, "--champ", "T.c", "-o", "out.sql", "--jusqua", "2024-12-01"},
       "--jusqua : aucune date relevée dans les champs choisis",
       {}},
      {"entrée standard, qui ne se relit pas",
       {"-", "--tous", "-o", "out.sql", "--jusqua", "2024-12-01"},
       "--jusqua relit le script",
       {.entree = script}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args, c.lancement);
    EXPECT_EQ(r.code, 2);
    // A search rather than an equality, since the tool may add text after the part that the row
    // gives.
    EXPECT_NE(r.erreur.find("morvelle-cli : " + c.message), std::string::npos) << r.erreur;
    EXPECT_FALSE(fs::exists(Chemin("out.sql")));
  }
}

// « Table.colonne<TAB>min<TAB>max<TAB>min après<TAB>max après » ; rien n'est écrit.
TEST_F(LigneCommande, ApercuDesIntervallesApresLeDecalage) {
  // The two last columns are the interval after the shift, and a field that was not chosen repeats
  // its own dates there. T.a plus one month gives 2013-01-25 and 2013-02-28, the 31st being cut to
  // the end of February. If one date leaves the calendar, as 9999-12-15 plus two months does, both
  // columns say hors-calendrier, although 2004-01-01 alone would have stayed inside.
  struct {
    const char* nom;
    std::string script;
    std::vector<std::string> options;
    std::string sortie;
    std::string erreur = "";
  } cas[] = {
      {"T.a choisi, +1 mois ; les autres gardent leurs dates",
       troisChamps,
       {"--champ", "T.a", "--decalage", "+1m"},
       "T.a\t2012-12-25\t2013-01-31\t2013-01-25\t2013-02-28\n"
       "T.b\t2020-06-01\t2020-06-01\t2020-06-01\t2020-06-01\n"
       "T.c\t-\t-\t-\t-\n"},
      {"aucun champ choisi",
       troisChamps,
       {"--decalage", "+1m"},
       "T.a\t2012-12-25\t2013-01-31\t2012-12-25\t2013-01-31\n"
       "T.b\t2020-06-01\t2020-06-01\t2020-06-01\t2020-06-01\n"
       "T.c\t-\t-\t-\t-\n"},
      {"jusqu'à une date",
       troisChamps,
       {"--tous", "--jusqua", "2024-12-01"},
       "T.a\t2012-12-25\t2013-01-31\t2017-06-26\t2017-08-02\n"
       "T.b\t2020-06-01\t2020-06-01\t2024-12-01\t2024-12-01\n"
       "T.c\t-\t-\t-\t-\n",
       "Décalage choisi : +1644j\n"},
      {"des dates sortiraient du calendrier",
       "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-01-01'), ('9999-12-15');\n",
       {"--tous", "--decalage", "+2m"},
       "T.a\t2004-01-01\t9999-12-15\thors-calendrier\thors-calendrier\n",
       formatDouteux},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    // --apercu takes the place of -o: it accepts the same choice of fields and the same shifts but
    // sends its result to standard output.
    args.insert(args.end(), {"--apercu", Fichier("s.sql", c.script)});
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.sortie, c.sortie);
    EXPECT_EQ(r.erreur, c.erreur);
    // Only the input is in the folder: the preview creates neither an output nor a temporary file.
    EXPECT_EQ(Contenu(), std::vector<std::string>{"s.sql"});
  }
}

// L'aperçu annonce les intervalles que la liste du script écrit relève ensuite.
TEST_F(LigneCommande, ApercuEgalAuScriptEcrit) {
  // The interval after a shift is not always its two ends shifted. 2005-01-28, a Friday, and
  // 2005-01-31, a Monday, both reach Monday 2005-02-28 after one month; restoring the weekday
  // forward sends the first to 2005-03-04, past the second. The preview therefore has to agree
  // with what a real update produces, and this test compares the two.
  std::string script = "CREATE TABLE T (id INTEGER, a DATE, b DATE);\n";
  // Fins de mois, 29 février, tous les jours de la semaine.
  int id = 0;
  // 6 dates for a and 3 for b give 18 inserts. Only T.a is shifted below; T.b checks that an
  // unchosen field is announced, and written, unchanged.
  for (const char* a : {"2004-01-28", "2004-01-31", "2004-02-29", "2005-01-28", "2005-01-31", "2011-03-31"})
    for (const char* b : {"1999-12-31", "2000-02-29", "2003-05-25"})
      script += "INSERT INTO T VALUES (" + std::to_string(++id) + ", '" + a + "', '" + b + "');\n";
  Fichier("s.sql", script);
  for (const std::vector<std::string>& options :
       std::vector<std::vector<std::string>>{{"--decalage", "+1m", "--conserver-jour"},
                                             {"--decalage", "-1m", "--conserver-jour"},
                                             {"--decalage", "+1a", "--conserver-jour"},
                                             {"--decalage", "-3a"},
                                             {"--decalage", "+45j"},
                                             {"--decalage", "-10j", "--conserver-jour"}}) {
    // The shift is the second option in each list and differs from one list to the next, so it is
    // enough to identify the round.
    SCOPED_TRACE(options[1]);
    std::vector<std::string> apercu = options;
    apercu.insert(apercu.end(), {"--champ", "T.a", "--apercu", "s.sql"});
    const Resultat a = Lancer(apercu);
    // A failed preview stops the test here, because everything below is built from its output.
    ASSERT_EQ(a.code, 0);
    std::vector<std::string> maj = options;
    maj.insert(maj.end(), {"--champ", "T.a", "-o", "out.sql", "s.sql"});
    ASSERT_EQ(Lancer(maj).code, 0);
    // The written script goes through a separate run in list mode, so the comparison rests on the
    // dates actually in the file and not on anything the update reported.
    const Resultat relu = Lancer({"out.sql"});
    // Colonnes 1, 4 et 5 de l'aperçu, colonnes 1 à 3 de la liste relue.
    std::string attendu;
    // Rebuilds the expected list from the preview: a line "T.a, min, max, min after, max after"
    // becomes "T.a, min after, max after", which is the shape of the plain list.
    std::istringstream lignes(a.sortie);
    for (std::string ligne; std::getline(lignes, ligne);) {
      std::vector<std::string> colonnes;
      std::istringstream champs(ligne);
      for (std::string c; std::getline(champs, c, '\t');) colonnes.push_back(c);
      // Guards the indexes 3 and 4 used just below: a line with fewer columns would otherwise be
      // read out of bounds.
      ASSERT_EQ(colonnes.size(), 5u);
      attendu += colonnes[0] + "\t" + colonnes[3] + "\t" + colonnes[4] + "\n";
    }
    EXPECT_EQ(relu.sortie, attendu);
  }
}

// --- Compte rendu de fin -----------------------------------------------------------------------

TEST_F(LigneCommande, CompteRenduDesDatesDouteusesOuInvalides) {
  // Two levels are told apart: a doubtful format warns and leaves code 0, while a value or an
  // instruction that could not be converted or read gives code 3. When both occur, only the
  // message for invalid dates is shown. In each update row the script is still written in full,
  // with the unreadable parts as they were.
  struct {
    const char* nom;
    std::string valeurs;
    std::vector<std::string> options;
    int code;
    std::string erreur;
    std::string sortie;  // ligne INSERT écrite, ou liste des intervalles
  } cas[] = {
      {"date invalide gardée telle quelle : code 3",
       "('2004-02-30'), ('2004-05-17')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides + "T.a : 1 date décalée, 1 valeur non convertie\nligne 2\tT.a\t'2004-02-30'\n",
       "INSERT INTO T VALUES ('2004-02-30'), ('2004-05-18');"},
      {"année hors 1900-2100 : avertissement, code 0",
       "('1850-06-01')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       0,
       formatDouteux + "T.a : 1 date décalée, 0 valeur non convertie\n",
       "INSERT INTO T VALUES ('1850-06-02');"},
      {"les deux : seule l'invalidité est dite",
       "('1850-06-01'), ('x')",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides + "T.a : 1 date décalée, 1 valeur non convertie\nligne 2\tT.a\t'x'\n",
       "INSERT INTO T VALUES ('1850-06-02'), ('x');"},
      {"script coupé dans une chaîne : code 3",
       "('2004-05-17'), ('2004",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides + "T.a : 1 date décalée, 1 valeur non convertie\nligne 2\tT.a\t'2004;\\n\n"
                        "ligne 2\t(fin du script au milieu d'une instruction)\n",
       "INSERT INTO T VALUES ('2004-05-18'), ('2004;"},
      {"analyse : avertissement sur le format", "('1850-06-01')", {}, 0, formatDouteux, ""},
      {"instruction qui ne se lit pas : code 3",
       "",
       {"-o", "out.sql", "--tous", "--decalage", "+1j"},
       3,
       datesInvalides + "T.a : 0 date décalée, 0 valeur non convertie\nligne 2\tT\t(instruction non lue)\n",
       "INSERT INTO T VALUES ;"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(Fichier("s.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES " + c.valeurs + ";\n"));
    Resultat r = Lancer(args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.erreur, c.erreur);
    // Empty options mean the list run, which writes no file; its interval is checked on standard
    // output instead.
    if (c.options.empty())
      EXPECT_EQ(r.sortie, "T.a\t1850-06-01\t1850-06-01\n");
    else
      EXPECT_EQ(Lire(Chemin("out.sql")), Crlf({"CREATE TABLE T (a DATE);", c.sortie}));
  }
}

// --- Erreurs --------------------------------------------------------------------------------

TEST_F(LigneCommande, MauvaiseUtilisationDonneLeCode2) {
  // A wrong command line gives code 2, nothing on standard output, a message that points to
  // --aide, and no output file. The script itself is valid, so the refusal can only come from the
  // arguments, or from the field name when the fields are compared with those of the script.
  std::string script = Fichier("script.sql", commandes);
  // Some limits are deliberate: the same script three times is still too many, whereas twice is
  // accepted elsewhere. 2147483648 is 2^31, one more than a signed 32-bit integer can hold, and
  // has its own message, distinct from the one for a malformed shift. The unknown field lists only
  // date columns, so Commande.id is refused although the column exists.
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string message;  // partie attendue du message
  } cas[] = {
      {"option inconnue", {script, "--inconnue"}, "option inconnue « --inconnue »"},
      {"option courte inconnue", {"-x", script}, "option inconnue « -x »"},
      {"option sans sa valeur", {script, "--ordre"}, "l'option « --ordre » demande une valeur"},
      {"-o sans valeur en dernier", {script, "-o"}, "l'option « -o » demande une valeur"},
      {"valeur donnée à un drapeau",
       {script, "--tous=oui", "-o", "out.sql"},
       "l'option « --tous » ne prend pas de valeur"},
      {"aucun script", {"--tous", "-o", "out.sql"}, "script de création manquant"},
      {"trois scripts", {script, script, script}, "trop de scripts"},
      {"-o sans --champ ni --tous", {script, "-o", "out.sql"}, "--sortie demande --champ ou --tous"},
      {"--champ sans -o", {script, "--champ", "Commande.dateCde"}, "--champ et --tous demandent --sortie ou --apercu"},
      {"--apercu avec -o", {script, "--apercu", "--tous", "-o", "out.sql"}, "--apercu n'écrit rien : sans --sortie"},
      {"ordre inconnu", {script, "--ordre", "mja"}, "ordre inconnu « mja »"},
      {"décalage sans unité", {script, "--tous", "-o", "out.sql", "--decalage", "3"}, "décalage invalide « 3 »"},
      {"unité inconnue", {script, "--tous", "-o", "out.sql", "--decalage", "+3s"}, "décalage invalide « +3s »"},
      {"décalage sans nombre", {script, "--tous", "-o", "out.sql", "--decalage", "-j"}, "décalage invalide « -j »"},
      {"deux signes", {script, "--tous", "-o", "out.sql", "--decalage", "+-3j"}, "décalage invalide « +-3j »"},
      {"nombre au-delà de 32 bits",
       {script, "--tous", "-o", "out.sql", "--decalage", "2147483648j"},
       "décalage trop grand « 2147483648j »"},
      {"champ inconnu, les champs listés",
       {script, "-o", "out.sql", "--champ", "Commande.id"},
       "champ inconnu « Commande.id » ; champs du script :\n  Commande.dateCde\n  Commande.livraison\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.sortie, "");
    // The message is searched for, not compared whole, because the hint about --aide comes with
    // it.
    EXPECT_NE(r.erreur.find("morvelle-cli : " + c.message), std::string::npos) << r.erreur;
    EXPECT_NE(r.erreur.find("morvelle-cli --aide"), std::string::npos);
    EXPECT_FALSE(fs::exists(Chemin("out.sql")));
  }
}

// Counterpart of the refusal of 2147483648j: 2147483647 is the last accepted number, here with a
// minus sign. The option passes, but the date cannot be shifted that far, so the outcome is code 3
// for the value and not code 2 for the command line.
TEST_F(LigneCommande, LePlusGrandDecalageAdmisPasse) {
  std::string script = Fichier("script.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('2004-05-17');\n");
  Resultat r = Lancer({script, "--tous", "-o", "out.sql", "--decalage", "-2147483647j"});
  // Le décalage sort du calendrier : la valeur reste, mais l'option était bonne ; le compte
  // rendu le dit.
  EXPECT_EQ(r.code, 3);
  // The order of the report is fixed: the general message, the count of dates that left the
  // calendar, the count per field, then the value with its line.
  EXPECT_EQ(r.erreur, datesInvalides +
                          "1 date sortait du calendrier après le décalage : elle est restée telle quelle.\n"
                          "T.a : 0 date décalée, 1 valeur non convertie\nligne 2\tT.a\t'2004-05-17'\n");
}

// The report details 20 values at most. 12 inserts with two unreadable dates each give 24, so 20
// lines are expected and then a count of 4, while the totals per field still cover all of them.
TEST_F(LigneCommande, AuPlusVingtValeursNonConvertiesPuisLeCompteDesAutres) {
  std::string script = "CREATE TABLE T (id INTEGER, a DATE, b DATE);\n";
  // An odd k writes '2004-02-31' and an even one '2004-02-30'; neither day exists. Column b gets a
  // word, so every value of the script fails to convert, whatever the shift.
  for (int k = 1; k <= 12; ++k)
    script += "INSERT INTO T VALUES (" + std::to_string(k) + ", '2004-02-3" + std::to_string(k % 2) + "', 'b" +
              std::to_string(k) + "');\n";
  Resultat r = Lancer({Fichier("s.sql", script), "--tous", "-o", "out.sql", "--decalage", "+1j"});
  EXPECT_EQ(r.code, 3);
  // Le compte de chaque champ, puis ligne de l'entrée, champ et valeur telle qu'écrite, dans
  // l'ordre du script : 24 valeurs.
  std::string attendu = datesInvalides +
                        "T.a : 0 date décalée, 12 valeurs non converties\n"
                        "T.b : 0 date décalée, 12 valeurs non converties\n";
  // Counts values across both columns, not per field: the limit is shared, and it is reached after
  // the tenth insert.
  int n = 0;
  for (int k = 1; k <= 12; ++k) {
    const std::string ligne = "ligne " + std::to_string(k + 1);
    // Column a comes before b, as in the script; the expected lines would be out of order if the
    // two were swapped.
    for (const std::string& champ :
         {"T.a\t'2004-02-3" + std::to_string(k % 2) + "'", "T.b\t'b" + std::to_string(k) + "'"})
      if (n++ < 20) attendu += ligne + "\t" + champ + "\n";
  }
  // 24 values less the 20 shown.
  attendu += "\u2026 et 4 autres valeurs non converties\n";
  EXPECT_EQ(r.erreur, attendu);
}

TEST_F(LigneCommande, AideSurLaSortieStandard) {
  for (const char* option : {"-h", "--aide", "--help"}) {
    SCOPED_TRACE(option);
    // The unknown option after the help option is there on purpose: help is given as soon as it is
    // asked for, with code 0, and the rest of the line raises no error.
    Resultat r = Lancer({option, "--inconnue"});
    EXPECT_EQ(r.code, 0);
    // rfind with position 0 can only match at the very beginning, so this tests the first line of
    // the help and leaves the remainder free to change.
    EXPECT_EQ(r.sortie.rfind("Usage : morvelle-cli [OPTIONS] CREATION [INSERTS]\n", 0), 0u);
    EXPECT_EQ(r.erreur, "");
  }
}

// File errors have code 1, apart from the code 2 of a bad command line, and a short message
// without the hint about --aide. An existing output has to survive a run that fails because
// another file is missing.
TEST_F(LigneCommande, EchecDeFichierDonneLeCode1EtLaisseLaSortieIntacte) {
  std::string script = Fichier("script.sql", commandes);
  Fichier("ancienne.sql", "ancien contenu\n");
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string erreur;
  } cas[] = {
      {"script de création manquant", {"absent.sql"}, "Fichier introuvable.\n"},
      {"script des insertions manquant", {script, "absent.sql"}, "Fichier introuvable.\n"},
      {"insertions manquantes, sortie existante",
       {script, "absent.sql", "-o", "ancienne.sql", "--tous"},
       "Fichier introuvable.\n"},
      {"dossier de la sortie manquant", {script, "-o", "nulle-part/out.sql", "--tous"}, "Nom de fichier incorrect.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.sortie, "");
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(Chemin("ancienne.sql")), "ancien contenu\n");
    // No new file either: a failed run must not leave an empty output or a temporary file beside
    // the old one.
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"ancienne.sql", "script.sql"}));
  }
}

// --- Avancement -----------------------------------------------------------------------------

TEST_F(LigneCommande, AvancementSurDemandeSeulement) {
  // `commandes` has 4 lines and 3 dates, one in dateCde and two in livraison; the figures expected
  // below come from there.
  std::string script = Fichier("script.sql", commandes);
  // Standard error is captured and is not a terminal, so progress is off unless --progres asks for
  // it, and the later of two contradictory options wins. The closing count of shifted dates
  // appears with the progress of an update; without --progres the same update stays silent.
  struct {
    const char* nom;
    std::vector<std::string> args;
    bool progres;
    std::string fin;  // après l'avancement
  } cas[] = {
      {"hors terminal : éteint", {script}, false, ""},
      {"--progres en analyse", {script, "--progres"}, true, ""},
      {"--progres en mise à jour, compte des dates décalées à la fin",
       {"--progres", script, "-o", "out.sql", "--tous", "--decalage", "+1m"},
       true,
       "Fin du traitement : 3 dates décalées dans 2 champs\n"},
      {"--sans-progres l'emporte en dernier", {script, "--progres", "--sans-progres"}, false, ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 0);
    if (c.progres) {
      // La dernière ligne montrée est la dernière lue, suivie d'une fin de ligne.
      ASSERT_GE(r.erreur.size(), 2u);
      // Each progress line starts with a carriage return so that it replaces the previous one on a
      // terminal.
      EXPECT_EQ(r.erreur.front(), '\r');
      // Only the end is compared, because the number of intermediate lines may vary from run to
      // run. The last one must show the last line read at 100 % and be closed by a newline, so
      // that what follows starts on a line of its own.
      EXPECT_TRUE(r.erreur.ends_with("\rTraitement ligne 4 \u2014 100 %\n" + c.fin)) << r.erreur;
    } else {
      EXPECT_EQ(r.erreur, "");
    }
  }
}

// --- Version et horodatages ----------------------------------------------------------------------

TEST_F(LigneCommande, VersionSurLaSortieStandard) {
  // As with the help, the unknown option that follows must not turn the request into an error.
  Resultat r = Lancer({"--version", "--inconnue"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.sortie.rfind("morvelle-cli ", 0), 0u) << r.sortie;
  // Exactly one newline: the version is a single line, easy for a script to read.
  EXPECT_EQ(std::count(r.sortie.begin(), r.sortie.end(), '\n'), 1) << r.sortie;
  EXPECT_EQ(r.erreur, "");
}

TEST_F(LigneCommande, HorodatagesCommeColonnesDateSurDemande) {
  // The two columns hold the same day, one with a time. The pair shows whether the TIMESTAMP
  // column is taken into account, and that its time, 10:00:00, is kept when the day moves.
  const std::string script = Fichier(
      "s.sql", "CREATE TABLE T (a TIMESTAMP, b DATE);\nINSERT INTO T VALUES ('2004-01-31 10:00:00', '2004-01-31');\n");
  struct {
    const char* nom;
    std::vector<std::string> options;
    std::string liste;
    std::string ligne;
  } cas[] = {
      {"sans --horodatages : seule la colonne DATE",
       {},
       "T.b\t2004-01-31\t2004-01-31\n",
       "INSERT INTO T VALUES ('2004-01-31 10:00:00', '2004-02-01');"},
      {"--horodatages : la colonne TIMESTAMP aussi",
       {"--horodatages"},
       "T.a\t2004-01-31\t2004-01-31\nT.b\t2004-01-31\t2004-01-31\n",
       "INSERT INTO T VALUES ('2004-02-01 10:00:00', '2004-02-01');"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.options;
    args.push_back(script);
    Resultat liste = Lancer(args);
    EXPECT_EQ(liste.code, 0);
    EXPECT_EQ(liste.sortie, c.liste);
    // The update reuses the options of the list, so the columns shown by the first run are the
    // ones that --tous shifts in the second.
    args.insert(args.end(), {"--tous", "--decalage", "+1j", "-o", "out.sql"});
    Resultat maj = Lancer(args);
    EXPECT_EQ(maj.code, 0);
    EXPECT_EQ(Lire(Chemin("out.sql")), Crlf({"CREATE TABLE T (a TIMESTAMP, b DATE);", c.ligne}));
  }
}

// --- Tubes, entrée standard, fichiers compressés ------------------------------------------------

const std::string commandesPlus1j =
    Crlf({"CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);",
          "INSERT INTO Commande VALUES (1, '2004-02-01', 12.5, '2004-02-16');",
          "insert into Commande (livraison, id) values ('2004-03-02',", "2);"});
// The list expected from `commandes` however it reaches the tool: file, pipe, standard input or
// compressed script.
const std::string commandesListe =
    "Commande.dateCde\t2004-01-31\t2004-01-31\nCommande.livraison\t2004-02-15\t2004-03-01\n";

// Écrit `texte` dans le tube nommé `chemin` depuis un autre fil, puis le ferme. Un lecteur qui ne
// vient jamais ne bloque pas le test : l'ouverture attend sans bloquer, au plus le délai donné.
std::thread EcrireTube(const fs::path& chemin, std::string texte) {
  // The path and the text are copied into the closure because the thread goes on after this
  // function has returned. The caller has to join the returned thread: destroying it while still
  // joinable would end the program.
  return std::thread([chemin, texte = std::move(texte)] {
    int fd = -1;
    // 30000 tries at 2 ms make about 60 s, longer than the 30 s that the caller grants the tool,
    // so the writer does not give up first.
    for (int essai = 0; essai < 30000 && fd < 0; ++essai) {
      fd = open(chemin.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (fd < 0) return;
    // Back to blocking writes once a reader is there, so that a full pipe makes the thread wait
    // and not fail.
    fcntl(fd, F_SETFL, 0);
    std::string_view reste = texte;
    while (!reste.empty()) {
      const ssize_t n = write(fd, reste.data(), reste.size());
      if (n <= 0) break;
      reste.remove_prefix(static_cast<std::size_t>(n));
    }
    // Closing the only writing end is what gives the reader its end of file; without it the tool
    // would wait for more input.
    close(fd);
  });
}

TEST_F(LigneCommande, TubeCommeScriptUniqueLuUneSeuleFois) {
  // Un écrivain qui ne passe qu'une fois : une seconde lecture du tube resterait bloquée.
  signal(SIGPIPE, SIG_IGN);
  // The pipe is created once and reused by the rows; each gets its own writer, which opens it,
  // writes the text once and closes it.
  const fs::path tube = Chemin("script.fifo");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string sortie;
  } cas[] = {
      {"liste des intervalles", {tube.string()}, commandesListe},
      {"mise à jour", {tube.string(), "--tous", "--decalage", "+1j", "-o", "out.sql"}, ""},
      {"mise à jour, même tube nommé deux fois",
       {tube.string(), tube.string(), "--tous", "--decalage", "+1j", "-o", "out.sql"},
       ""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // Started before the tool, the writer polls until the tool opens the pipe, so neither side
    // depends on the other being quick.
    std::thread ecrivain = EcrireTube(tube, commandes);
    // The wait is bounded, because the failure looked for is a tool that opens the pipe a second
    // time and blocks. It then shows up as code -1.
    Resultat r = Attendre(Demarrer(c.args), std::chrono::seconds(30));
    ecrivain.join();
    EXPECT_EQ(r.code, 0) << "-1 : l'outil est resté bloqué";
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(r.sortie, c.sortie);
    // An empty expected output marks the update rows, whose result is in the file.
    if (c.sortie.empty()) {
      EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
    }
    fs::remove(Chemin("out.sql"));
  }
}

// The dash reads the script from standard input, for the list as well as for the update; both must
// match what the same script gives under its name.
TEST_F(LigneCommande, TiretPourLEntreeStandard) {
  const std::string script = Fichier("script.sql", commandes);
  Resultat liste = Lancer({"-"}, {.entree = script});
  EXPECT_EQ(liste.code, 0);
  EXPECT_EQ(liste.sortie, commandesListe);
  Resultat maj = Lancer({"-", "--tous", "--decalage", "+1j", "-o", "out.sql"}, {.entree = script});
  EXPECT_EQ(maj.code, 0);
  EXPECT_EQ(maj.erreur, "");
  EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
}

TEST_F(LigneCommande, TubeNommeEnSortieEcritSurPlace) {
  signal(SIGPIPE, SIG_IGN);
  const fs::path tube = Chemin("sortie.fifo");
  // The pipe exists before the run, and the tool has to write into it. The usual way of replacing
  // a target by a new file would turn it into a regular file and leave the reader without data.
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  // Filled by the reader thread and read here only after the join, which is why it needs no lock.
  std::string lu;
  std::thread lecteur([&] {
    // This open blocks until a writer arrives, that is until the tool opens its output.
    const int fd = open(tube.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char tampon[4096];
    ssize_t n;
    while ((n = read(fd, tampon, sizeof tampon)) > 0) lu.append(tampon, static_cast<std::size_t>(n));
    close(fd);
  });
  Resultat r =
      Attendre(Demarrer({Fichier("script.sql", commandes), "--tous", "--decalage", "+1j", "-o", tube.string()}),
               std::chrono::seconds(30));
  if (r.code == -1) {
    // L'outil n'a jamais ouvert le tube : le lecteur attend encore, on le libère.
    const int fd = open(tube.c_str(), O_WRONLY | O_NONBLOCK);
    // Opening the pipe for writing releases a reader blocked in open, and closing it at once gives
    // that reader an end of file, so the join below returns.
    if (fd >= 0) close(fd);
  }
  lecteur.join();
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(lu, commandesPlus1j);
  struct stat st {};
  // lstat looks at the entry itself, so a link or a regular file put in place of the pipe would
  // both be noticed.
  ASSERT_EQ(lstat(tube.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "le tube a été remplacé";
}

std::string CompresserZstd(const std::string& texte) {
  // ZSTD_compressBound gives the largest size the result can take, so the compression cannot run
  // out of room; the string is cut to the real size afterwards.
  std::string sortie(ZSTD_compressBound(texte.size()), '\0');
  const std::size_t n = ZSTD_compress(sortie.data(), sortie.size(), texte.data(), texte.size(), 3);
  if (ZSTD_isError(n)) throw std::runtime_error("zstd");
  sortie.resize(n);
  return sortie;
}

// Decompresses through the streaming interface, which does not need the content size in the frame
// header. Returns an empty string on an error or when the frame is incomplete, and the comparison
// with the expected text then fails.
std::string DecompresserZstd(const std::string& octets) {
  ZSTD_DCtx* dctx = ZSTD_createDCtx();
  ZSTD_inBuffer in{octets.data(), octets.size(), 0};
  std::string texte;
  char tampon[4096];
  // Starts non-zero because 0 is what ZSTD_decompressStream returns when a frame is complete:
  // empty input must not count as one.
  std::size_t resultat = 1;
  while (in.pos < in.size) {
    ZSTD_outBuffer out{tampon, sizeof tampon, 0};
    resultat = ZSTD_decompressStream(dctx, &out, &in);
    if (ZSTD_isError(resultat)) break;
    texte.append(tampon, out.pos);
  }
  ZSTD_freeDCtx(dctx);
  return !ZSTD_isError(resultat) && resultat == 0 ? texte : std::string();
}

// The extension chooses the format on each side independently, upper case included, so a script
// can be read as gzip and written as zstd. The decompressed result must equal that of the plain
// script.
TEST_F(LigneCommande, ScriptsCompressesLusEtEcrits) {
  struct {
    const char* nom;
    std::string entree;
    std::string octetsEntree;
    std::string sortie;
    // Undoes the compression of the output; a plain function pointer is enough, since the identity
    // lambda of the last row captures nothing.
    std::string (*relire)(const std::string&);
  } cas[] = {
      {".gz lu, .zst écrit", "s.sql.gz", CompresserGzip(commandes), "out.sql.zst", DecompresserZstd},
      {".zst lu, .gz écrit", "s.sql.zst", CompresserZstd(commandes), "out.sql.gz", DecompresserGzip},
      {".GZ en majuscules lu, texte écrit", "s.sql.GZ", CompresserGzip(commandes), "out.sql",
       [](const std::string& t) { return t; }},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The list is run first on the same file: it checks the reading alone, before the update adds
    // the writing.
    Resultat liste = Lancer({Fichier(c.entree, c.octetsEntree)});
    EXPECT_EQ(liste.code, 0);
    EXPECT_EQ(liste.sortie, commandesListe);
    Resultat r = Lancer({Chemin(c.entree).string(), "--tous", "--decalage", "+1j", "-o", c.sortie});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.erreur, "");
    EXPECT_EQ(c.relire(Lire(Chemin(c.sortie))), commandesPlus1j);
  }
}

// --- Cible de la sortie ------------------------------------------------------------------------

TEST_F(LigneCommande, FormesDeLaCible) {
  const std::string script = Fichier("script.sql", commandes);
  // 251 letters and the four characters of .sql reach 255 bytes, the longest file name on the
  // usual Linux file systems. A temporary file named by adding something to the target's name
  // would be too long here.
  const std::string nomLong = std::string(251, 'n') + ".sql";
  ASSERT_EQ(nomLong.size(), 255u);

  SCOPED_TRACE("nom de 255 octets");
  Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", nomLong});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.erreur, "");
  EXPECT_EQ(Lire(Chemin(nomLong)), commandesPlus1j);
  // Checks that nothing but the output was added, whatever name was used during the writing.
  EXPECT_EQ(Contenu(), (std::vector<std::string>{nomLong, "script.sql"}));
}

// The target is replaced by a new file, which would have the default permissions unless the old
// ones are carried over. Two modes are tried, 0600 and 0640, because a fixed default could match
// one of them by chance but not both.
TEST_F(LigneCommande, CibleExistanteGardeSesDroits) {
  const std::string script = Fichier("script.sql", commandes);
  for (fs::perms droits : {fs::perms::owner_read | fs::perms::owner_write,
                           fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(droits)));
    Fichier("out.sql", "ancien\n");
    // Set just before the run, and on both rounds, since the file still has the mode of the
    // previous round.
    fs::permissions(Chemin("out.sql"), droits);
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", "out.sql"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(Lire(Chemin("out.sql")), commandesPlus1j);
    EXPECT_EQ(fs::status(Chemin("out.sql")).permissions(), droits);
  }
}

// The link stays a link with the same target and the text goes to the file it points to. When that
// file does not exist, it is created where the link points.
TEST_F(LigneCommande, LienSymboliqueEnSortieSuivi) {
  const std::string script = Fichier("script.sql", commandes);
  struct {
    const char* nom;
    bool cibleExiste;
  } cas[] = {{"lien vers un fichier existant", true}, {"lien pendant", false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fs::create_directory(Chemin("vrai"));
    if (c.cibleExiste) Fichier("vrai/cible.sql", "ancien\n");
    // The link is relative and so is resolved from the folder that holds it; it is created without
    // checking that its target exists, which makes the dangling case possible.
    fs::create_symlink("vrai/cible.sql", Chemin("lien.sql"));
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", "lien.sql"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(fs::is_symlink(Chemin("lien.sql")));
    EXPECT_EQ(fs::read_symlink(Chemin("lien.sql")), "vrai/cible.sql");
    EXPECT_EQ(Lire(Chemin("vrai/cible.sql")), commandesPlus1j);
    fs::remove(Chemin("lien.sql"));
    // Both rounds create the folder and the link again, so the entries of the first must be gone.
    fs::remove_all(Chemin("vrai"));
  }
}

// --- Interruption ------------------------------------------------------------------------------

TEST_F(LigneCommande, SignalPendantLaPasseLaisseLaCibleIntacte) {
  // The script has to be long enough for the pass to be still running when the signal arrives; a
  // short one would end normally and give code 0.
  EcrireGrosScript("gros.sql");
  fs::create_directory(Chemin("sortie"));
  const std::string ancien = "ancien contenu\n";
  Fichier("sortie/cible.sql", ancien);
  // The expected code is 128 plus the signal number, as a shell reports it: 15 gives 143, 2 gives
  // 130 and 1 gives 129.
  struct {
    const char* nom;
    int numero;
    int code;
  } cas[] = {{"SIGTERM", SIGTERM, 143}, {"SIGINT", SIGINT, 130}, {"SIGHUP", SIGHUP, 129}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const pid_t pid = Demarrer({"gros.sql", "--tous", "--decalage", "+1m", "--progres", "-o", "sortie/cible.sql"});
    // The signal must come after the pass has started, so that there is unfinished work to clean
    // up.
    AttendrePasse();
    kill(pid, c.numero);
    Resultat r = Attendre(pid);
    EXPECT_EQ(r.code, c.code) << r.erreur;
    // Searched for, because --progres has already put its lines on standard error before this
    // message.
    EXPECT_NE(r.erreur.find("Traitement interrompu\n"), std::string::npos) << r.erreur;
    EXPECT_EQ(Lire(Chemin("sortie/cible.sql")), ancien);
    // The output has its own folder, apart from the big script, so anything left besides cible.sql
    // is a remnant of the interrupted writing.
    std::vector<std::string> restes;
    for (const auto& e : fs::directory_iterator(Chemin("sortie"))) restes.push_back(e.path().filename().string());
    EXPECT_EQ(restes, std::vector<std::string>{"cible.sql"});
  }
}

// --- Refus d'accès, aussi en root ----------------------------------------------------------------

TEST_F(LigneCommande, ScriptOuSortieInaccessiblesDonnentLeCode1) {
  // Each row fails with code 1 and a precise message, and the checks after it go over all the
  // prepared files: a refused run must not have changed any of them.
  const std::string script = Fichier("script.sql", commandes);
  const std::string pasUnDossier = "Nom de fichier incorrect : un élément du chemin n'est pas un dossier.\n";
  Fichier("illisible.sql", commandes);
  fs::permissions(Chemin("illisible.sql"), fs::perms::none);
  Fichier("lecture-seule.sql", "ancien\n");
  // Replacing a file by rename needs write permission on its folder and not on the file, so a
  // rename alone would not notice that this target is read-only. The test expects a refusal all
  // the same.
  fs::permissions(Chemin("lecture-seule.sql"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(Chemin("protege"));
  // Readable and traversable but not writable: no file can be created in it by an ordinary user.
  fs::permissions(Chemin("protege"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(Chemin("dossier.sql"));
  struct {
    const char* nom;
    std::vector<std::string> args;
    // Root is not stopped by permission bits, so the rows that depend on them have to run the tool
    // without privileges. The others fail because of the kind of file met on the path, which holds
    // for root too.
    bool sansPrivileges;
    std::string erreur;  // vide : seul le code compte
  } cas[] = {
      {"script illisible", {"illisible.sql"}, true, "Accès au fichier refusé.\n"},
      {"sortie dans un dossier protégé",
       {script, "--tous", "-o", "protege/out.sql"},
       true,
       "Accès au fichier refusé.\n"},
      {"sortie en lecture seule", {script, "--tous", "-o", "lecture-seule.sql"}, true, "Accès au fichier refusé.\n"},
      {"script sous un fichier", {"script.sql/x.sql"}, false, pasUnDossier},
      {"sortie sous un fichier", {script, "--tous", "-o", "script.sql/out.sql"}, false, pasUnDossier},
      {"script d'insertions qui est un dossier", {script, "dossier.sql"}, false, "Ce nom est celui d'un dossier.\n"},
      {"sortie qui est un dossier", {script, "--tous", "-o", "dossier.sql"}, false, "Ce nom est celui d'un dossier.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args, {.sansPrivileges = c.sansPrivileges});
    EXPECT_EQ(r.code, 1) << r.erreur;
    EXPECT_EQ(r.sortie, "");
    if (c.erreur.empty())
      EXPECT_FALSE(r.erreur.empty());
    else
      EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(Chemin("lecture-seule.sql")), "ancien\n");
    EXPECT_TRUE(fs::is_empty(Chemin("protege")));
    EXPECT_TRUE(fs::is_empty(Chemin("dossier.sql")));
    EXPECT_EQ(Lire(script), commandes);
  }
}

// --- La sortie n'est jamais un script lu ------------------------------------------------------

const std::string sortieEstLeScript = "Le fichier de sortie est le script lu : choisir un autre nom.\n";
// Exactly the first line of `commandes`, newline included: the tests use its length to cut
// `commandes` into a creation script and its inserts. The two must be changed together.
const std::string schema =
    "CREATE TABLE Commande (id INTEGER, dateCde DATE, montant NUMERIC(10,2), livraison DATETIME);\n";

// The same file can be reached by a name, a hard link or an open descriptor, so comparing paths is
// not enough to recognise it. Each row must be refused with code 1 before a byte is written, and
// the scripts and the folder must be as they were.
TEST_F(LigneCommande, SortieQuiEstUnScriptLuRefuseeAvantToutEcrit) {
  const std::string in = Fichier("in.sql", commandes);
  Fichier("schema.sql", schema);
  Fichier("donnees.sql", commandes.substr(schema.size()));
  // A hard link is a second name for the same file; nothing in the path tells that it is the
  // creation script.
  fs::create_hard_link(Chemin("schema.sql"), Chemin("autre-nom.sql"));
  const std::string estLaCreation = "Le fichier de sortie est le script de création : choisir un autre nom.\n";
  struct {
    const char* nom;
    std::vector<std::string> args;
    // Descriptors to open for the tool, each with its number, file and flags; they let a row put
    // the script on descriptor 5 or on standard output.
    std::vector<Redirection> redirections;
    std::string erreur;
  } cas[] = {
      {"-o /proc/self/fd/5, le script ouvert en 5",
       {"in.sql", "-o", "/proc/self/fd/5"},
       {{5, in, O_RDWR}},
       sortieEstLeScript},
      {"-o /dev/stdout, la sortie standard ouverte sur le script",
       {"in.sql", "-o", "/dev/stdout"},
       {{1, in, O_RDWR}},
       sortieEstLeScript},
      {"-o - et >> script", {"in.sql", "-o", "-"}, {{1, in, O_WRONLY | O_APPEND}}, sortieEstLeScript},
      {"-o /dev/fd/0, le script lu sur l'entrée standard",
       {"-", "-o", "/dev/fd/0"},
       {{0, in, O_RDWR}},
       sortieEstLeScript},
      {"deux scripts, la sortie sur le script de création",
       {"schema.sql", "donnees.sql", "-o", "schema.sql"},
       {},
       estLaCreation},
      {"deux scripts, le script de création sous un autre nom",
       {"schema.sql", "donnees.sql", "-o", "autre-nom.sql"},
       {},
       estLaCreation},
      {"deux scripts, le script de création sur la sortie standard",
       {"schema.sql", "donnees.sql", "-o", "-"},
       {{1, Chemin("schema.sql"), O_WRONLY | O_APPEND}},
       estLaCreation},
  };
  // Taken after all the preparation, so that any later difference in the folder comes from the
  // tool.
  const std::vector<std::string> avant = Contenu();
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--tous", "--decalage", "+1j"});
    // A tool that appended to the script it is reading would be fed its own output without end;
    // limiteFichiers is set for these rows so that such a run stays bounded.
    Resultat r = Lancer(args, {.redirections = c.redirections, .limiteFichiers = 1 << 20});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(Lire(in), commandes);
    EXPECT_EQ(Lire(Chemin("schema.sql")), schema);
    EXPECT_EQ(Contenu(), avant);
  }

  SCOPED_TRACE("deux scripts, la sortie sur le script des insertions : mise à jour sur place");
  // The inserts script, unlike the creation script, may be the output: this is the in-place
  // update, and the creation script must not change.
  Resultat r = Lancer({"schema.sql", "donnees.sql", "-o", "donnees.sql", "--tous", "--decalage", "+1j"});
  EXPECT_EQ(r.code, 0) << r.erreur;
  // `commandesPlus1j` ends its lines with CR LF, so its first line is one byte longer than
  // `schema`; the extra 1 skips that byte and leaves the inserts only.
  EXPECT_EQ(Lire(Chemin("donnees.sql")), commandesPlus1j.substr(schema.size() + 1));
  EXPECT_EQ(Lire(Chemin("schema.sql")), schema);
}

// Toute graphie d'un descripteur ouvert s'écrit dans ce descripteur : après >>, la sortie
// s'ajoute au journal, qui n'est jamais remplacé.
TEST_F(LigneCommande, GraphiesDeLaSortieStandardAjoutentApresUneRedirection) {
  const std::string script = Fichier("script.sql", commandes);
  // The spellings include a doubled slash and a detour through "..", so a fixed list of names
  // would not recognise them all. If one were taken for an ordinary path, the log would be
  // replaced or truncated.
  for (const char* graphie : {"/dev/stdout", "/dev//stdout", "/proc/self/fd/1", "/proc/thread-self/fd/1", "/dev/fd/1",
                              "/proc/PID/fd/1", "/dev/../dev/stdout"}) {
    SCOPED_TRACE(graphie);
    // Written again for each spelling, so that every round starts from the same single line.
    Fichier("journal", "avant\n");
    // Descriptor 1 is opened with O_APPEND, like >> in a shell: what the tool writes there goes
    // after the existing text.
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", graphie},
                        {.redirections = {{1, Chemin("journal"), O_WRONLY | O_APPEND}}});
    EXPECT_EQ(r.code, 0) << r.erreur;
    EXPECT_EQ(Lire(Chemin("journal")), "avant\n" + commandesPlus1j);
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"journal", "script.sql"}));
  }
}

// --- Sorties seulement où elles sont nommées ------------------------------------------------------

TEST_F(LigneCommande, SocketEnSortieRefuseeSansConnexion) {
  const std::string script = Fichier("script.sql", commandes);
  // Non-blocking, so that the accept4 made after the run returns at once when nobody has
  // connected.
  const int ecoute = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  ASSERT_GE(ecoute, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  const std::string chemin = Chemin("s.sock").string();
  // sun_path is a short fixed array. The strict comparison leaves room for the final zero byte,
  // which comes from the zero-initialised structure because copy does not add one.
  ASSERT_LT(chemin.size(), sizeof adresse.sun_path);
  chemin.copy(adresse.sun_path, chemin.size());
  ASSERT_EQ(bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
  // While the socket listens, a connection is queued even if it is not accepted yet. An attempt by
  // the tool would still be found after it has ended.
  ASSERT_EQ(listen(ecoute, 1), 0);
  Resultat r = Lancer({script, "--tous", "-o", "./s.sock"});
  const int client = accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
  close(ecoute);
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.erreur, "Le fichier de sortie est une socket ou un périphérique bloc : choisir un autre nom.\n");
  // Failure of accept4 is the expected result here: the queue is empty, so the tool refused the
  // socket without connecting to it.
  EXPECT_LT(client, 0) << "l'outil s'est connecté à la socket";
  if (client >= 0) close(client);
}

// Le dossier de la sortie est celui du début : un dossier remplacé par un lien en cours de
// passe (vers un dossier où l'outil n'a pas à écrire) ne reçoit rien.
TEST_F(LigneCommande, DossierDeLaSortieGardeDepuisLeDebut) {
  signal(SIGPIPE, SIG_IGN);
  const fs::path tube = Chemin("script.fifo");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  // `sortie` holds the output at the start; `ailleurs` stands for the folder that must receive
  // nothing.
  fs::create_directory(Chemin("sortie"));
  fs::create_directory(Chemin("ailleurs"));
  const pid_t pid = Demarrer({tube.string(), "--tous", "--decalage", "+1j", "-o", "sortie/cible.sql"});
  // Le tube s'ouvre une fois la sortie ouverte : la passe a commencé.
  const int fd = OuvrirEnEcriture(tube);
  // At this point the tool is waiting for its script, which gives the test time to change the
  // folders before a single line is read.
  ASSERT_GE(fd, 0);
  // The folder the tool started with gets another name, and its old name becomes a link to
  // `ailleurs`. Resolving sortie/cible.sql again at the end would follow that link; keeping the
  // folder open from the start leads to `vrai`.
  fs::rename(Chemin("sortie"), Chemin("vrai"));
  fs::create_directory_symlink("ailleurs", Chemin("sortie"));
  EcrireFd(fd, commandes);
  close(fd);
  Resultat r = Attendre(pid, std::chrono::seconds(30));
  EXPECT_EQ(r.code, 0) << r.erreur;
  EXPECT_EQ(Lire(Chemin("vrai/cible.sql")), commandesPlus1j);
  EXPECT_TRUE(fs::is_empty(Chemin("ailleurs")));
}

// --- La cible revue avant d'être remplacée ------------------------------------------------------

TEST_F(LigneCommande, CibleModifieePendantLeTraitementRienNEstRemplace) {
  // The pipe lets the test hold the pass halfway and change the target at that moment. In each row
  // the tool must notice the change before replacing the file, give code 1 and leave the other
  // program's content in place.
  signal(SIGPIPE, SIG_IGN);
  const fs::path tube = Chemin("script.fifo");
  ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
  // One fixed time for both access and modification, set before the run and again after the
  // change, so that the modification time shows no difference.
  const timespec jadis[2] = {{1000000000, 0}, {1000000000, 0}};
  struct {
    const char* nom;
    bool existante;
    // The change made by the "other program", given the path of the target.
    std::function<void(const fs::path&)> modifier;
    std::string reste;
  } cas[] = {
      {"réécrite à la même taille, date de modification remise", true,
       [&](const fs::path& p) {
         // Opened without O_TRUNC: the 6 bytes of "AUTRE\n" replace the first 6 of the 7 in
         // "ancien\n", and the last newline remains. Same file, same size, same modification time;
         // what still differs is the change time, which utimensat cannot set back.
         const int f = open(p.c_str(), O_WRONLY | O_CLOEXEC);
         EXPECT_EQ(pwrite(f, "AUTRE\n", 6, 0), 6);
         close(f);
         utimensat(AT_FDCWD, p.c_str(), jadis, 0);
       },
       "AUTRE\n\n"},
      {"nouvelle version mise à sa place", true,
       [&](const fs::path& p) {
         // A rename puts another file under the same name, so here the identity of the file
         // changes and not just its content.
         Ecrire(Chemin("nouvelle"), "version\n");
         fs::rename(Chemin("nouvelle"), p);
       },
       "version\n"},
      {"créée entre-temps", false, [&](const fs::path& p) { Ecrire(p, "venue\n"); }, "venue\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    const fs::path cible = Chemin("cible.sql");
    if (c.existante) {
      Ecrire(cible, "ancien\n");
      utimensat(AT_FDCWD, cible.c_str(), jadis, 0);
    }
    const pid_t pid = Demarrer({tube.string(), "--tous", "--decalage", "+1j", "-o", "cible.sql"});
    const int fd = OuvrirEnEcriture(tube);
    ASSERT_GE(fd, 0);
    // The first half of the script goes in, the target is changed, then the second half follows:
    // the change falls for certain between the start of the pass and the replacement.
    EcrireFd(fd, schema);
    c.modifier(cible);
    EcrireFd(fd, commandes.substr(schema.size()));
    close(fd);
    Resultat r = Attendre(pid, std::chrono::seconds(30));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreur, "La cible a été modifiée pendant le traitement.\n");
    EXPECT_EQ(Lire(cible), c.reste);
    // The pipe and the target are all that is left: the text already prepared for the replacement
    // has been removed.
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"cible.sql", "script.fifo"}));
    // The last row needs a target that does not exist when the tool starts.
    fs::remove(cible);
  }
}

// Un autre programme enregistre une nouvelle version du script pendant sa mise à jour sur
// place : elle reste, la mise à jour de l'ancienne n'est pas écrite par-dessus.
TEST_F(LigneCommande, ScriptEnregistrePendantSaMiseAJourSurPlaceGarde) {
  // Large, so that the tool is still reading when the new version is put in place.
  EcrireGrosScript("gros.sql");
  const pid_t pid = Demarrer({"gros.sql", "--tous", "--decalage", "+1m", "--progres", "-o", "gros.sql"});
  AttendrePasse();
  Ecrire(Chemin("nouvelle"), "CREATE TABLE T (a DATE);\n");
  // The rename leaves the tool reading the old file, which no longer has a name. Its own final
  // replacement would erase the new version unless it checks the name again first.
  fs::rename(Chemin("nouvelle"), Chemin("gros.sql"));
  Resultat r = Attendre(pid);
  EXPECT_EQ(r.code, 1);
  // The end only, because the progress lines come before it.
  EXPECT_TRUE(r.erreur.ends_with("Le script a été modifié pendant sa lecture.\n")) << r.erreur;
  EXPECT_EQ(Lire(Chemin("gros.sql")), "CREATE TABLE T (a DATE);\n");
  EXPECT_EQ(Contenu(), std::vector<std::string>{"gros.sql"});
}

// --- Remplacement durable -----------------------------------------------------------------------

// Une cible existante, le script lui-même compris, n'est remplacée qu'une fois le fichier neuf
// sur le disque, et son dossier l'est après le rename.
TEST_F(LigneCommande, RemplacementMisSurLeDisque) {
  const char* strace = "/usr/bin/strace";
  // The order of the system calls cannot be seen from the result, so the test needs strace and is
  // skipped where it is absent.
  if (access(strace, X_OK) != 0) GTEST_SKIP() << "strace absent (scripts/installer-dependances.sh l'installe)";
  const std::string script = Fichier("script.sql", commandes);
  // A separate target first, then the script itself, whose loss would also lose the source.
  for (const char* cible : {"cible.sql", "script.sql"}) {
    SCOPED_TRACE(cible);
    Fichier("cible.sql", "ancien\n");
    // The tool runs under strace, which follows its threads and children and records the sync and
    // rename calls in .trace.
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", cible},
                        {.enveloppe = {strace, "-f", "-qq", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                       "-o", Chemin(".trace").string()}});
    EXPECT_EQ(r.code, 0) << r.erreur;
    const std::string trace = Lire(Chemin(".trace"));
    fs::remove(Chemin(".trace"));
    // The first fsync must come before the first rename: otherwise a crash between the two could
    // leave the target's name on a file whose content is not on the disk. "fdatasync(" does not
    // contain this text and would not count.
    const std::size_t fichier = trace.find("fsync(");
    // The bare word matches rename, renameat and renameat2, whichever is used.
    const std::size_t renommage = trace.find("rename");
    ASSERT_NE(fichier, std::string::npos) << trace;
    ASSERT_NE(renommage, std::string::npos) << trace;
    EXPECT_LT(fichier, renommage) << trace;
    // A second fsync is required after the rename, since the new name lives in the folder, which
    // has to reach the disk too.
    EXPECT_NE(trace.find("fsync(", renommage), std::string::npos) << "le dossier après le rename\n" << trace;
    EXPECT_EQ(Lire(Chemin(cible)), commandesPlus1j);
    // The round that targets script.sql has changed it; the original is put back so that each
    // round reads the same dates.
    Fichier("script.sql", commandes);
  }
}

// --- Signaux pendant une attente ----------------------------------------------------------------

// Un tube muet ou plein n'empêche pas l'arrêt : l'outil finit aussitôt, avec le code du signal,
// la cible intacte.
TEST_F(LigneCommande, SignalPendantUneAttenteDeTube) {
  signal(SIGPIPE, SIG_IGN);
  // More than 1 MiB of script: a pipe holds far less by default, so a tool writing to one that
  // nobody empties is sure to block.
  std::string gros = schema;
  while (gros.size() < (std::size_t{1} << 20)) gros += "INSERT INTO Commande VALUES (1, '2004-01-31', 12.5, NULL);\n";
  const std::string script = Fichier("gros.sql", gros);
  Fichier("cible.sql", "ancien\n");
  const fs::path tube = Chemin("tube");
  // Four different waits: reading a silent script pipe, reading a silent standard input, writing
  // to a full pipe, and opening a pipe that has no reader. Each must end with 128 plus the signal
  // number.
  struct {
    const char* nom;
    int numero;
    std::vector<std::string> args;
    bool entreeTube;  // l'entrée standard est le tube
    bool ecrivain;    // le test tient le tube ouvert en écriture (sinon en lecture, sans lire)
    bool ouvrir;      // faux : le tube n'est jamais ouvert par le test
  } cas[] = {
      {"script FIFO muet", SIGINT, {tube.string(), "--tous", "-o", "cible.sql"}, false, true, true},
      {"entrée standard muette", SIGTERM, {"-", "--tous", "-o", "cible.sql"}, true, true, true},
      {"FIFO de sortie pleine", SIGHUP, {script, "--tous", "-o", tube.string()}, false, false, true},
      {"FIFO de sortie sans lecteur", SIGINT, {script, "--tous", "-o", tube.string()}, false, false, false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    ASSERT_EQ(mkfifo(tube.c_str(), 0600), 0);
    int fd = -1;
    pid_t pid;
    if (c.entreeTube) {
      // L'outil ouvre son entrée standard avant de démarrer : l'écrivain l'attend d'abord.
      std::thread ouvreur([&] { fd = OuvrirEnEcriture(tube); });
      pid = Demarrer(c.args, {.entree = tube.string()});
      ouvreur.join();
    } else {
      pid = Demarrer(c.args);
      // The writing end is held open without a byte being written: the tool gets neither data nor
      // an end of file, and stays in its read.
      if (c.ouvrir && c.ecrivain) fd = OuvrirEnEcriture(tube);
      // A non-blocking open for reading succeeds at once even without a writer. The test then
      // reads nothing, so the pipe fills up under the tool.
      if (c.ouvrir && !c.ecrivain) fd = open(tube.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    }
    if (c.ouvrir) {
      ASSERT_GE(fd, 0);
    }
    // Le temps d'arriver à l'attente : le signal doit l'interrompre, pas la devancer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(pid, c.numero);
    Resultat r = Attendre(pid, std::chrono::seconds(10));
    // Closed only once the tool has ended: closing earlier would give it an end of file or a
    // broken pipe, and it would stop for that reason and not for the signal.
    if (fd >= 0) close(fd);
    EXPECT_EQ(r.code, 128 + c.numero) << "-1 : l'outil est resté bloqué";
    EXPECT_EQ(r.erreur, "Traitement interrompu\n");
    EXPECT_EQ(Lire(Chemin("cible.sql")), "ancien\n");
    // Neither a temporary file nor a replaced pipe: the folder is as it was before the run.
    EXPECT_EQ(Contenu(), (std::vector<std::string>{"cible.sql", "gros.sql", "tube"}));
    fs::remove(tube);
  }
}

// --- Fenêtres zstd ------------------------------------------------------------------------------

// Une trame zstd faite à la main : en-tête sans taille du contenu, fenêtre de 2^fenetreLog
// octets, puis le texte en un bloc brut (dernier bloc).
std::string TrameZstd(const std::string& texte, int fenetreLog) {
  // The zero byte that follows is appended as a character, since a zero inside the literal would
  // end the string there.
  std::string trame = "\x28\xb5\x2f\xfd";
  trame += '\0';
  // The window exponent goes in the five high bits, less 10, and the low three stay at zero, so
  // the window is exactly a power of two. For 27 the byte is 17 << 3, that is 136. The argument
  // must lie between 10 and 41.
  trame += static_cast<char>((fenetreLog - 10) << 3);
  // The block header packs the size above three low bits: 1 for the last block, then two zero bits
  // for a raw, uncompressed one. A raw block is limited to 128 KiB, so `texte` must stay short.
  const std::uint32_t entete = static_cast<std::uint32_t>(texte.size()) << 3 | 1;
  // The header is three bytes, lowest first.
  for (int i = 0; i < 3; ++i) trame += static_cast<char>(entete >> (8 * i));
  return trame + texte;
}

TEST_F(LigneCommande, FenetresZstdJusquA128Mio) {
  // The content is the same small script in every row; only the window declared in the header
  // changes. 2^27 bytes are 128 MiB and pass, 2^28 are 256 MiB and are refused, so the decision is
  // taken on the declared size and not on the real one.
  struct {
    int fenetreLog;
    int code;
    std::string erreur;
  } cas[] = {
      {20, 0, ""},
      {27, 0, ""},
      {28, 1, "Fenêtre de compression trop grande (256 Mio) : décompresser d'abord avec zstd --long.\n"},
      {31, 1, "Fenêtre de compression trop grande (2048 Mio) : décompresser d'abord avec zstd --long.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.fenetreLog);
    Resultat r = Lancer({Fichier("s.sql.zst", TrameZstd(commandes, c.fenetreLog))});
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.erreur, c.erreur);
    EXPECT_EQ(r.sortie, c.code == 0 ? commandesListe : "");
  }
}

// --- Ce qui atteint le terminal est du texte ------------------------------------------------------

TEST_F(LigneCommande, OctetsDeControleEchappesDansLaListeEtLeCompteRendu) {
  // Escape sequences are placed in a table name and in values. The last literal is cut before "6n"
  // because a hexadecimal escape takes all the hexadecimal digits that follow and would swallow
  // the 6.
  const std::string script = Fichier("s.sql",
                                     "CREATE TABLE \"t\x1b[2J\" (d DATE, \"\xc3\xa9t\xc3\xa9\" DATE);\n"
                                     "INSERT INTO \"t\x1b[2J\" VALUES ('\x1b]0;titre\x07', '\xc2\x9b"
                                     "6n\x7f');\n");
  Resultat liste = Lancer({script});
  EXPECT_EQ(liste.code, 0);
  // The escape byte comes out as the four characters \x1B, while the accented column name, valid
  // printable UTF-8, is left alone. Escaping every byte above 127 would fail here.
  EXPECT_EQ(liste.sortie, "\"t\\x1B[2J\".d\t-\t-\n\"t\\x1B[2J\".\"\xc3\xa9t\xc3\xa9\"\t-\t-\n");
  Resultat maj = Lancer({script, "--tous", "-o", "out.sql"});
  EXPECT_EQ(maj.code, 3);
  // The same rule applies to the counts per field and to the quoted values. The pair C2 9B is
  // valid UTF-8 but encodes a control character, so both of its bytes are escaped, as is 7F.
  EXPECT_EQ(maj.erreur, datesInvalides + "\"t\\x1B[2J\".d : 0 date décalée, 1 valeur non convertie\n" +
                            "\"t\\x1B[2J\".\"\xc3\xa9t\xc3\xa9\" : 0 date décalée, 1 valeur non convertie\n" +
                            "ligne 2\t\"t\\x1B[2J\".d\t'\\x1B]0;titre\\x07'\n" +
                            "ligne 2\t\"t\\x1B[2J\".\"\xc3\xa9t\xc3\xa9\"\t'\\xC2\\x9B6n\\x7F'\n");
}

// --- Messages -----------------------------------------------------------------------------------

TEST_F(LigneCommande, MessagesDesEchecsDeFichier) {
  const std::string script = Fichier("script.sql", commandes);
  // A link that points to itself: any attempt to follow it fails with ELOOP.
  fs::create_symlink("boucle.sql", Chemin("boucle.sql"));
  // 300 bytes, above the limit of 255 that the test of the longest accepted name reaches.
  const std::string nomTropLong(300, 'n');
  // The same cause gives the same message whether the name is that of the script or of the output.
  struct {
    const char* nom;
    std::vector<std::string> args;
    std::string erreur;
  } cas[] = {
      {"sortie au nom trop long", {script, "--tous", "-o", nomTropLong}, "Nom de fichier trop long.\n"},
      {"script au nom trop long", {nomTropLong}, "Nom de fichier trop long.\n"},
      {"script, boucle de liens", {"boucle.sql"}, "Boucle de liens symboliques.\n"},
      {"sortie, boucle de liens", {script, "--tous", "-o", "boucle.sql"}, "Boucle de liens symboliques.\n"},
      {"sortie sur un descripteur fermé",
       {script, "--tous", "-o", "/dev/fd/987"},
       "Descripteur de fichier non ouvert.\n"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    Resultat r = Lancer(c.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.erreur, c.erreur);
  }
}

// Une valeur coupée au-delà de 16 Mio est dite à la ligne où elle commence, même faite de fins
// de ligne.
TEST_F(LigneCommande, LigneDUneValeurCoupeeEstCelleOuElleCommence) {
  const std::string script =
      Fichier("s.sql", "CREATE TABLE T (a DATE);\nINSERT INTO T VALUES ('" + std::string(17 << 20, '\n') + "');\n");
  Resultat r = Lancer({script, "--tous", "-o", "out.sql"});
  EXPECT_EQ(r.code, 3);
  const std::string attendu = datesInvalides + "T.a : 0 date décalée, 1 valeur non convertie\nligne 2\tT.a\t'\\n";
  // Only the beginning is compared: how much of such a long value is shown is not the subject of
  // this test.
  EXPECT_EQ(r.erreur.substr(0, attendu.size()), attendu);
}

// --- Droits du propriétaire ---------------------------------------------------------------------

// Un utilisateur ordinaire garde setuid et setgid sur sa propre cible.
TEST_F(LigneCommande, SetuidGardePourLeProprietaire) {
  const std::string script = Fichier("script.sql", commandes);
  // As root, the files are given to user 65534, so that the tool run without privileges works on a
  // target of its own. Otherwise the current user already owns them and the chown below changes
  // nothing.
  const uid_t personne = geteuid() == 0 ? 65534 : geteuid();
  const gid_t groupe = geteuid() == 0 ? 65534 : getegid();
  fs::create_directory(Chemin("a-lui"));
  // The owner needs the folder as well, since replacing the target means creating and renaming a
  // file in it.
  ASSERT_EQ(chown(Chemin("a-lui").c_str(), personne, groupe), 0);
  for (mode_t droits : {mode_t{04755}, mode_t{02750}}) {
    SCOPED_TRACE(std::to_string(droits));
    Fichier("a-lui/cible.sql", "ancien\n");
    // The chown has to come before the chmod: a change of owner can clear the setuid and setgid
    // bits, and the test would start without what it wants to see kept.
    ASSERT_EQ(chown(Chemin("a-lui/cible.sql").c_str(), personne, groupe), 0);
    ASSERT_EQ(chmod(Chemin("a-lui/cible.sql").c_str(), droits), 0);
    Resultat r = Lancer({script, "--tous", "--decalage", "+1j", "-o", "a-lui/cible.sql"}, {.sansPrivileges = true});
    EXPECT_EQ(r.code, 0) << r.erreur;
    EXPECT_EQ(Lire(Chemin("a-lui/cible.sql")), commandesPlus1j);
    struct stat st {};
    ASSERT_EQ(stat(Chemin("a-lui/cible.sql").c_str(), &st), 0);
    // The mask keeps the nine permission bits with setuid, setgid and sticky, and drops the file
    // type that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, droits);
  }
}

// Le fichier d'un autre dans un dossier à sticky bit ne peut pas être remplacé : c'est dit avant
// la passe (ici, avant même d'ouvrir un script que personne n'écrit).
TEST_F(LigneCommande, CibleIrremplacableDiteAvantLaPasse) {
  if (geteuid() != 0) GTEST_SKIP() << "il faut le fichier d'un autre utilisateur : seul root le prépare";
  const fs::path tube = Chemin("script.fifo");
  // No one ever writes to this pipe, so a tool that opened it before checking the target would
  // block, and the wait below would end with -1. Mode 0644 lets the unprivileged user read it: the
  // refusal is not about the script.
  ASSERT_EQ(mkfifo(tube.c_str(), 0644), 0);
  fs::create_directory(Chemin("partage"));
  // With the sticky bit, anyone may create files in the folder, but an entry can be renamed or
  // replaced only by its owner, the folder's owner or root.
  fs::permissions(Chemin("partage"), fs::perms(01777));
  Fichier("partage/a-root.sql", "ancien\n");
  // Anyone may write to the file itself, so looking at its permission bits would not reveal that
  // it cannot be replaced; only the sticky folder and the owner do.
  fs::permissions(Chemin("partage/a-root.sql"), fs::perms(0666));
  Resultat r = Attendre(Demarrer({"script.fifo", "--tous", "-o", "partage/a-root.sql"}, {.sansPrivileges = true}),
                        std::chrono::seconds(10));
  EXPECT_EQ(r.code, 1) << "-1 : l'outil attend le script, la cible n'a pas été vérifiée avant";
  EXPECT_EQ(r.erreur, "Accès au fichier refusé.\n");
  EXPECT_EQ(Lire(Chemin("partage/a-root.sql")), "ancien\n");
}

}  // namespace
