// Dossiers d'export traités comme un seul script : catalogue de tous les scripts, relevé et mise à
// jour fichier par fichier sur des fils, sortie en dossier neuf mise en place d'un coup ; mêmes
// résultats quel que soit le nombre de fils, et ceux de la mise à jour d'un script seul.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BancPasses.h"
#include "moteur/fichiers/ContenuDossier.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/passes/Interruption.h"
#include "moteur/passes/TraitementDossier.h"

namespace morvelle {
namespace {

namespace fs = std::filesystem;
using test::DossierTemporaire;
using test::Indices;
using test::Noms;
using test::ObservateurTest;
using test::PlusUnMois;
using test::TextesIntervalles;
using test::Tous;

// Comme ObservateurTest, et vérifie qu'on ne l'appelle que depuis le fil qui a lancé le traitement.
class ObservateurDuFil : public ObservateurTest {
 public:
  // Compares the calling thread with fil_ before handing over to ObservateurTest, so progress is
  // still recorded when the check fails. The || keeps the flag set once a call has come from
  // another thread, whatever the later calls do.
  void Avancer(long numLigne, std::uint64_t lus, std::uint64_t total) override {
    autreFil = autreFil || std::this_thread::get_id() != fil_;
    ObservateurTest::Avancer(numLigne, lus, total);
  }
  // The same check on the stop request; the answer comes from ObservateurTest, so a test can still
  // ask for a stop through this observer.
  bool Interrompre() override {
    autreFil = autreFil || std::this_thread::get_id() != fil_;
    return ObservateurTest::Interrompre();
  }
  // Read by the tests once the treatment has returned, by which time it sums up the whole run.
  bool autreFil = false;

 private:
  // Taken when the observer is built, so the observer must be created on the thread that then
  // starts the treatment.
  std::thread::id fil_ = std::this_thread::get_id();
};

// Octets d'un fichier, décompressés quand son nom le dit.
std::string Texte(const fs::path& chemin) {
  SourceScript source(chemin);
  source.Ouvrir();
  std::string texte;
  char tampon[4096];
  // Lire returns 0 at the end of the text. Appending exactly n bytes keeps short reads and zero
  // bytes right, since the buffer has no terminator.
  for (std::size_t n; (n = source.Lire(tampon, sizeof tampon)) > 0;) texte.append(tampon, n);
  return texte;
}

// Fichiers d'un dossier et leurs octets bruts (les compressés tels quels).
std::map<std::string, std::string> Fichiers(const fs::path& dossier) {
  std::map<std::string, std::string> fichiers;
  // The walk does not go down into subfolders: one shows up as the marker "<dossier>", so its
  // presence counts in a comparison but its contents do not. The map sorts by name, which makes
  // the comparison independent of the order the file system lists entries in.
  for (const auto& e : fs::directory_iterator(dossier))
    fichiers[e.path().filename().string()] = e.is_directory() ? "<dossier>" : DossierTemporaire::Lire(e.path());
  return fichiers;
}

// Names alone, hidden entries included, which is how the tests notice a working folder left beside
// the target.
std::set<std::string> Contenu(const fs::path& dossier) {
  std::set<std::string> noms;
  for (const auto& e : fs::directory_iterator(dossier)) noms.insert(e.path().filename().string());
  return noms;
}

// Un export à la manière de mydumper : définitions à part, données en morceaux (l'un compressé),
// valeurs entre guillemets doubles, déclencheurs et routines, metadata, et un sous-dossier qui ne
// fait pas partie de l'export.
struct Export {
  // Must stay declared before dossier, whose initializer calls tmp.Chemin: members are initialized
  // in declaration order.
  DossierTemporaire tmp;
  fs::path dossier = tmp.Chemin("db");

  Export() {
    // Creates db and db/sous in one call; both must exist before the Ecrire calls below put files
    // in them.
    fs::create_directories(dossier / "sous");
    Ecrire("db-schema-create.sql", "CREATE DATABASE `db` /*!40100 DEFAULT CHARACTER SET utf8mb4 */;\n");
    // Of the four columns, d and s are date columns. x is text and id a number, so neither may
    // appear among the fields.
    Ecrire("db.t-schema.sql",
           "/*!40101 SET NAMES binary*/;\n/*!40014 SET FOREIGN_KEY_CHECKS=0*/;\n\n"
           "CREATE TABLE `t` (\n  `id` int(11) NOT NULL,\n  `d` date NOT NULL,\n  `s` datetime DEFAULT NULL,\n"
           "  `x` varchar(20) DEFAULT NULL\n) ENGINE=InnoDB;\n");
    Ecrire("db.u-schema.sql", "CREATE TABLE `u` (\n  `id` int,\n  `n` varchar(5)\n);\n");
    Ecrire("db.v-schema.sql", "CREATE TABLE `v` (`id` int, `quand` date);\n");
    Ecrire("db.t.00000.sql",
           "/*!40101 SET NAMES binary*/;\n/*!40103 SET TIME_ZONE='+00:00' */;\nINSERT INTO `t` VALUES\n"
           "(1,\"2004-01-31\",\"2004-02-15 10:30:00\",\"l'été\"),\n(2,\"2004-02-29\",NULL,\"a, (b)\");\n");
    Ecrire("db.t.00001.sql.gz",
           "INSERT INTO `t` VALUES\n(3,\"2003-06-15\",NULL,\"x\"),\n(4,\"2004-13-01\",NULL,\"y\");\n");
    Ecrire("db.t-schema-triggers.sql",
           "CREATE TRIGGER `t_ai` AFTER INSERT ON `t` FOR EACH ROW\nBEGIN\n  SET @n = @n + 1;\nEND;\n");
    Ecrire("db-schema-post.sql", "CREATE PROCEDURE `p`()\nBEGIN\n  SELECT 1;\nEND;\n");
    // Table u has no date column, so an update has to hand this script over unchanged.
    Ecrire("db.u.00000.sql", "INSERT INTO `u` VALUES\n(1,\"a\");\n");
    Ecrire("db.v.00000.sql", "INSERT INTO `v` VALUES (1,\"2010-05-05\");\n");
    Ecrire("metadata", "Started dump at: 2026-01-01 10:00:00\nFinished dump at: 2026-01-01 10:00:01\n");
    // If the subfolder were read, 1990-01-01 would become the start of the t.d range and the
    // expected intervals would fail.
    Ecrire("sous/db.t.00002.sql", "INSERT INTO `t` VALUES (9,\"1990-01-01\",NULL,\"z\");\n");
  }

  // Un .gz ou un .zst s'écrit compressé.
  void Ecrire(const std::string& nom, const std::string& texte) const {
    SortieScript sortie(dossier / nom);
    sortie.Ouvrir();
    sortie.Ecrire(texte.data(), texte.size());
    sortie.Valider();
  }
};

TEST(Dossiers, ScriptsDansLOrdreDesDefinitionsEtAutresFichiers) {
  Export e;
  // Upper case tests that the suffixes are recognized whatever their case. It also fixes the sort
  // as one by bytes: "DB.W" comes before "db.t", where a sort ignoring case would put it after
  // "db.v".
  e.Ecrire("DB.W-SCHEMA.SQL.ZST", "CREATE TABLE w (d DATE);\n");
  // A .bz2 is not taken as a script despite the .sql before it; it is expected among the other
  // files.
  e.Ecrire("notes.sql.bz2", "x");
  // A folder whose name ends in .sql must appear in neither list.
  fs::create_directory(e.dossier / "rep.sql");
  const ContenuDossier contenu(e.dossier);
  std::vector<std::string> scripts, autres;
  for (const auto& f : contenu.scripts()) scripts.push_back(f.nom);
  for (const auto& f : contenu.autres()) autres.push_back(f.nom);
  // Two groups, each sorted by name: first the files ending in -schema.sql, with or without
  // compression, then the other scripts. db-schema-create.sql, db-schema-post.sql and the triggers
  // file belong to the second group, although their names contain "-schema".
  EXPECT_EQ(scripts,
            (std::vector<std::string>{"DB.W-SCHEMA.SQL.ZST", "db.t-schema.sql", "db.u-schema.sql", "db.v-schema.sql",
                                      "db-schema-create.sql", "db-schema-post.sql", "db.t-schema-triggers.sql",
                                      "db.t.00000.sql", "db.t.00001.sql.gz", "db.u.00000.sql", "db.v.00000.sql"}));
  EXPECT_EQ(autres, (std::vector<std::string>{"metadata", "notes.sql.bz2"}));
  EXPECT_TRUE(ContenuDossier::EstDossier(e.dossier));
  EXPECT_FALSE(ContenuDossier::EstDossier(e.dossier / "metadata"));
}

TEST(Dossiers, ReleveDeTousLesScriptsUnChampUneFois) {
  Export e;
  // The result may not depend on the thread count; 0 is an accepted value too.
  for (unsigned fils : {1u, 0u, 3u}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    ObservateurDuFil obs;
    const ResultatAnalyse r = TraitementDossier(e.dossier, {}, fils).Relever(PlusUnMois(), obs);
    // Fields follow the order of the definitions, and the names keep the backquotes they were
    // written with.
    EXPECT_EQ(r.champs(), (std::vector<std::string>{"`t`.`d`", "`t`.`s`", "`v`.`quand`"}));
    // Guillemets doubles lus comme des chaînes ; le sous-dossier n'est pas lu.
    EXPECT_EQ(TextesIntervalles(r.intervalles()),
              (std::vector<std::string>{"2003-06-15 2004-02-29", "2004-02-15 2004-02-15", "2010-05-05 2010-05-05"}));
    EXPECT_FALSE(obs.autreFil);
    // Avancement cumulé : tous les octets des scripts, ceux lus deux fois (définitions) comptés
    // à chaque lecture.
    EXPECT_EQ(obs.octetsLus, obs.octetsTotal);
    // Summed over scripts() alone, so neither metadata nor the subfolder may enter the announced
    // total.
    std::uint64_t total = 0;
    const ContenuDossier contenu(e.dossier);
    for (const auto& f : contenu.scripts()) total += f.taille;
    EXPECT_EQ(obs.octetsTotal, total);
  }
}

TEST(Dossiers, MiseAJourCommeCelleDeChaqueScriptAvecLesDefinitionsDuDossier) {
  Export e;
  const fs::path sortie = e.tmp.Chemin("sortie");
  ObservateurDuFil obs;
  // The field is asked for as t.d and must match `t`.`d`. The dates of t.s and v.quand are not
  // chosen and have to stay as they are.
  const ResultatMiseAJour r = TraitementDossier(e.dossier, {}).MettreAJour(sortie, Noms({"t.d"}), PlusUnMois(), obs);
  EXPECT_FALSE(obs.autreFil);
  EXPECT_FALSE(r.rapport.datesValides);
  // The three shifted dates are 2004-01-31 and 2004-02-29 from the first script and 2003-06-15
  // from the second; the one left is 2004-13-01.
  EXPECT_EQ(r.rapport.LignesParChamp(r.analyse.champs()),
            std::vector<std::string>{"`t`.`d` : 3 dates décalées, 1 valeur non convertie"});
  // The line number is counted within its own script, not across the folder, hence the script name
  // in front.
  EXPECT_EQ(r.rapport.LignesNonConverties(r.analyse.champs()),
            std::vector<std::string>{"db.t.00001.sql.gz:ligne 3\t`t`.`d`\t\"2004-13-01\""});

  // La référence : le script des définitions du dossier, puis chaque script mis à jour seul.
  std::string definitions;
  for (const char* nom : {"db.t-schema.sql", "db.u-schema.sql", "db.v-schema.sql"})
    definitions += DossierTemporaire::Lire(e.dossier / nom);
  const fs::path creation = e.tmp.Ecrire("creation.sql", definitions);
  // Starts from the source bytes, so a file not replaced below must come out identical, metadata
  // included. The subfolder is taken out because it is not part of the output.
  std::map<std::string, std::string> attendus = Fichiers(e.dossier);
  attendus.erase("sous");
  // The two scripts holding values of t.d, hence the ones whose bytes change.
  for (const char* nom : {"db.t.00000.sql", "db.t.00001.sql.gz"}) {
    const Moteur moteur;
    ObservateurTest o;
    const ResultatAnalyse lu = moteur.LireScripts(creation, e.dossier / nom, {}, {}, PlusUnMois(), o, false);
    // The prefix goes in front so that the name still ends in .gz and the lone script is written
    // compressed like its counterpart in the folder.
    const fs::path seul = e.tmp.Chemin(std::string("seul-") + nom);
    moteur.MettreAJour(lu, seul, Noms({"t.d"}), PlusUnMois(), o);
    // Raw bytes, compressed ones included: both routes must produce the same compressed stream,
    // not merely the same text.
    attendus[nom] = DossierTemporaire::Lire(seul);
  }
  EXPECT_EQ(Fichiers(sortie), attendus);
  // A rewritten script ends its lines with CR LF although the source has LF. 2003-06-15 becomes
  // 2003-07-15, while the invalid date keeps its text and its double quotes.
  EXPECT_EQ(Texte(sortie / "db.t.00001.sql.gz"),
            "INSERT INTO `t` VALUES\r\n(3,\"2003-07-15\",NULL,\"x\"),\r\n(4,\"2004-13-01\",NULL,\"y\");\r\n");
  // Le dossier neuf a pris la place de la cible : rien d'autre à côté.
  EXPECT_EQ(Contenu(e.tmp.racine()),
            (std::set<std::string>{"creation.sql", "db", "seul-db.t.00000.sql", "seul-db.t.00001.sql.gz", "sortie"}));
}

TEST(Dossiers, UnFilOuPlusieursMemesResultats) {
  Export e;
  e.Ecrire("db.t.00002.sql.zst", "INSERT INTO `t` VALUES (5,'2004-12-31',NULL,'w'), (6,'',NULL,'');\n");
  std::map<std::string, std::string> reference;
  std::string rapportReference;
  // 1 must come first, since that pass fills the reference the others are compared with. 16 is
  // more threads than the folder has scripts (11).
  for (unsigned fils : {1u, 0u, 2u, 16u}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    // One output folder per thread count, so no pass replaces the result of another.
    const fs::path sortie = e.tmp.Chemin("sortie-" + std::to_string(fils));
    ObservateurTest obs;
    const ResultatMiseAJour r = TraitementDossier(e.dossier, {}, fils).MettreAJour(sortie, Tous(), PlusUnMois(), obs);
    // The report is compared as text as well as the files, so the order of its entries may not
    // vary with the threads either.
    const std::string rapport = test::Decrire(r.rapport, r.analyse.champs());
    if (fils == 1) {
      reference = Fichiers(sortie);
      rapportReference = rapport;
      EXPECT_EQ(r.rapport.nbNonConverties, 2u) << rapport;
    } else {
      EXPECT_EQ(Fichiers(sortie), reference);
      EXPECT_EQ(rapport, rapportReference);
    }
  }
}

// Un export d'un fichier par table, chacun avec sa définition : une table nommée avant d'être
// connue, et un champ choisi par son rang, défini ailleurs que dans les -schema.sql.
TEST(Dossiers, DefinitionsDansLesScriptsDeDonnees) {
  DossierTemporaire tmp;
  const fs::path dossier = tmp.Chemin("export");
  fs::create_directory(dossier);
  // Uses z before any definition of it: that one is in z.sql, which comes later by name. The date
  // is found only if the catalogue of the whole folder is built before the values are read.
  tmp.Ecrire("export/a.sql",
             "INSERT INTO z VALUES ('2001-01-01');\nCREATE TABLE a (d DATE);\nINSERT INTO a VALUES ('2002-02-02');\n");
  tmp.Ecrire("export/z.sql", "CREATE TABLE z (d DATE);\nINSERT INTO z VALUES ('2003-03-03');\n");
  tmp.Ecrire("export/k-schema.sql", "CREATE TABLE k (d DATE);\n");
  tmp.Ecrire("export/k.sql", "INSERT INTO k VALUES ('2000-01-01');\n");
  for (unsigned fils : {1u, 4u}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    const TraitementDossier traitement(dossier, {}, fils);
    ObservateurTest obs;
    const ResultatAnalyse releve = traitement.Relever(PlusUnMois(), obs);
    // k.d comes first because k-schema.sql is read ahead of the scripts that mix definitions and
    // data; a.d and z.d then follow the order of the file names.
    EXPECT_EQ(releve.champs(), (std::vector<std::string>{"k.d", "a.d", "z.d"}));
    // The z.d range spans two files: 2001-01-01 is inserted by a.sql and 2003-03-03 by z.sql.
    EXPECT_EQ(TextesIntervalles(releve.intervalles()),
              (std::vector<std::string>{"2000-01-01 2000-01-01", "2002-02-02 2002-02-02", "2001-01-01 2003-03-03"}));
    const fs::path sortie = tmp.Chemin("sortie" + std::to_string(fils));
    // Chooses rank 2 of the three fields, counted from 0, which is z.d. The ranks of the update
    // must therefore match those of the survey, as the next check demands.
    const ResultatMiseAJour maj = traitement.MettreAJour(sortie, Indices(3, {2}), PlusUnMois(), obs);
    EXPECT_EQ(maj.analyse.champs(), releve.champs());
    // In the same file the row of z moves from 2001-01-01 to 2001-02-01 and the row of a does not
    // move, yet the whole file gets CR LF endings.
    EXPECT_EQ(DossierTemporaire::Lire(sortie / "a.sql"),
              "INSERT INTO z VALUES ('2001-02-01');\r\nCREATE TABLE a (d DATE);\r\nINSERT INTO a VALUES "
              "('2002-02-02');\r\n");
    EXPECT_EQ(DossierTemporaire::Lire(sortie / "z.sql"),
              "CREATE TABLE z (d DATE);\r\nINSERT INTO z VALUES ('2003-04-03');\r\n");
    // Nothing is shifted here, so the file is copied as it stands and keeps its LF.
    EXPECT_EQ(DossierTemporaire::Lire(sortie / "k.sql"), "INSERT INTO k VALUES ('2000-01-01');\n");
  }
}

// Deux scripts définissent chacun une table du même nom dans un schéma différent : avec toutes les
// définitions en main, « t » seul ne désigne plus aucune des deux.
TEST(Dossiers, NomRenduAmbiguParUnAutreScript) {
  DossierTemporaire tmp;
  const fs::path dossier = tmp.Chemin("export");
  fs::create_directory(dossier);
  tmp.Ecrire("export/a.sql", "CREATE TABLE s1.t (d DATE);\nINSERT INTO t VALUES ('2001-01-01');\n");
  tmp.Ecrire("export/b.sql", "CREATE TABLE s2.t (d DATE);\nINSERT INTO s2.t VALUES ('2002-02-02');\n");
  for (unsigned fils : {1u, 2u}) {
    SCOPED_TRACE("fils " + std::to_string(fils));
    ObservateurTest obs;
    const ResultatAnalyse r = TraitementDossier(dossier, {}, fils).Relever(PlusUnMois(), obs);
    EXPECT_EQ(r.champs(), (std::vector<std::string>{"s1.t.d", "s2.t.d"}));
    // "-" stands for a field with no date found. The insert into t in a.sql is not credited to
    // s1.t, even though s1.t is the one table defined in that script.
    EXPECT_EQ(TextesIntervalles(r.intervalles()), (std::vector<std::string>{"-", "2002-02-02 2002-02-02"}));
  }
}

TEST(Dossiers, SortieRefuseeSurLeDossierLuDedansOuAutour) {
  Export e;
  // A second path to the same folder: comparing the paths as text would not recognize it.
  fs::create_directory_symlink(e.dossier, e.tmp.Chemin("lien"));
  // The cases cover the folder itself under three spellings, a place inside it that does not exist
  // yet and one that does, and its parent. The metadata file also lies inside the folder read, but
  // the message about a file name is the one expected, so that check wins.
  const struct {
    fs::path sortie;
    std::string message;
  } cas[] = {
      {e.dossier, "Le dossier de sortie est le dossier lu : choisir un autre dossier."},
      {e.tmp.Chemin("lien"), "Le dossier de sortie est le dossier lu : choisir un autre dossier."},
      {e.dossier / ".", "Le dossier de sortie est le dossier lu : choisir un autre dossier."},
      {e.dossier / "neuf", "Le dossier de sortie est dans le dossier lu : choisir un dossier ailleurs."},
      {e.dossier / "sous", "Le dossier de sortie est dans le dossier lu : choisir un dossier ailleurs."},
      {e.tmp.racine(), "Le dossier de sortie contient le dossier lu : choisir un autre dossier."},
      {e.dossier / "metadata", "La sortie d'un dossier est un dossier : ce nom est celui d'un fichier."},
  };
  const std::map<std::string, std::string> avant = Fichiers(e.dossier);
  for (const auto& c : cas) {
    SCOPED_TRACE(c.sortie.string());
    ObservateurTest obs;
    // A try block rather than EXPECT_THROW, because the exact message is compared. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
      TraitementDossier(e.dossier, {}).MettreAJour(c.sortie, Tous(), PlusUnMois(), obs);
      ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichier& erreur) {
      EXPECT_EQ(std::string(erreur.what()), c.message);
    }
  }
  // Checked after all the refusals: none of them may have touched the folder read.
  EXPECT_EQ(Fichiers(e.dossier), avant);
}

// Une cible existante n'est remplacée qu'à la fin d'une mise à jour réussie ; un arrêt, à
// n'importe quelle étape, ou un fichier illisible la laissent telle quelle, sans dossier caché.
TEST(Dossiers, CibleRemplaceeSeulementALaFin) {
  Export e;
  const fs::path sortie = e.tmp.Chemin("sortie");
  fs::create_directory(sortie);
  // A name absent from the export, so its presence shows that the old target is still there.
  e.tmp.Ecrire("sortie/ancien.txt", "ancien\n");
  // Taken once the target exists, so the same set is valid after a stop, after an error and after
  // the final replacement.
  const std::set<std::string> autour = Contenu(e.tmp.racine());
  for (long apres : {0, 1, 2}) {
    SCOPED_TRACE("arrêt après " + std::to_string(apres));
    ObservateurTest obs;
    obs.arreterApres = apres;
    EXPECT_THROW(TraitementDossier(e.dossier, {}).MettreAJour(sortie, Tous(), PlusUnMois(), obs), Interruption);
    EXPECT_EQ(Fichiers(sortie), (std::map<std::string, std::string>{{"ancien.txt", "ancien\n"}}));
    EXPECT_EQ(Contenu(e.tmp.racine()), autour);
  }
  {
    // This export lives in its own temporary folder, but the output still goes to the target of e,
    // whose surroundings are compared below.
    Export abime;
    abime.Ecrire("db.t.00001.sql", "INSERT INTO `t` VALUES (7,\"2004-01-01\",NULL,\"\");\n");
    // Copying puts plain text under a .gz name, which the reader then fails to decompress. Ecrire
    // could not produce this, since it compresses according to the suffix.
    fs::copy_file(abime.dossier / "db.t.00001.sql", abime.dossier / "db.t.00003.sql.gz");
    ObservateurTest obs;
    try {
      TraitementDossier(abime.dossier, {}).MettreAJour(sortie, Tous(), PlusUnMois(), obs);
      ADD_FAILURE() << "aucune erreur";
    } catch (const ErreurFichier& erreur) {
      EXPECT_EQ(std::string(erreur.what()), "db.t.00003.sql.gz : Fichier compressé illisible ou tronqué.");
    }
    EXPECT_EQ(Fichiers(sortie), (std::map<std::string, std::string>{{"ancien.txt", "ancien\n"}}));
    EXPECT_EQ(Contenu(e.tmp.racine()), autour);
  }
  // Un --champ inconnu dit par le vérificateur abandonne aussi tout.
  {
    ObservateurTest obs;
    // The last argument is called with a list of names and may throw. Its exception must reach the
    // caller with its type unchanged, and no working folder may remain.
    EXPECT_THROW(TraitementDossier(e.dossier, {})
                     .MettreAJour(sortie, Tous(), PlusUnMois(), obs,
                                  [](const std::vector<std::string>&) { throw std::runtime_error("champ inconnu"); }),
                 std::runtime_error);
    EXPECT_EQ(Contenu(e.tmp.racine()), autour);
  }
  ObservateurTest obs;
  TraitementDossier(e.dossier, {}).MettreAJour(sortie, Tous(), PlusUnMois(), obs);
  // The target must be replaced, not merged: ancien.txt is not in the expected names, nor is the
  // subfolder.
  std::set<std::string> attendus = Contenu(e.dossier);
  attendus.erase("sous");
  EXPECT_EQ(Contenu(sortie), attendus);
  EXPECT_EQ(Contenu(e.tmp.racine()), autour);
}

// Les vrais exports de mydumper (en clair et -c) : le dossier entier donne ce que donne chacun de
// ses scripts passé seul avec les définitions du dossier, et recopie ceux où rien ne change.
TEST(Dossiers, ExportsMydumperCommeChaqueScriptSeul) {
  for (const char* nom : {"mydumper", "mydumper-gz"}) {
    SCOPED_TRACE(nom);
    const fs::path dossier = fs::path(MORVELLE_DONNEES) / nom;
    DossierTemporaire tmp;
    const ContenuDossier contenu(dossier);
    std::string definitions;
    // Follows the order of scripts(), so the tables are numbered as in the folder treatment. Texte
    // decompresses where needed, which lets the same loop serve both exports.
    for (const auto& f : contenu.scripts())
      if (f.definitions) definitions += Texte(contenu.Chemin(f));
    const fs::path creation = tmp.Ecrire("definitions.sql", definitions);
    const Moteur moteur;
    ObservateurTest obs;
    const ResultatAnalyse definitionsLues = moteur.AnalyserCreate(creation, {}, PlusUnMois(), obs, false);

    // A copy, because the loop adds the dates of each script to it while definitionsLues must stay
    // free of dates as the starting point for the next script.
    Catalogue releve = definitionsLues.catalogue;
    std::map<std::string, std::string> attendus = Fichiers(dossier);
    for (const auto& f : contenu.scripts()) {
      SCOPED_TRACE(f.nom);
      const ResultatAnalyse lu = moteur.ReleverDates(definitionsLues, contenu.Chemin(f), PlusUnMois(), obs);
      // Tables and fields are matched by index. This holds because each lu starts from
      // definitionsLues and so has the same tables in the same order.
      for (std::size_t t = 0; t < releve.tables.size(); ++t)
        for (std::size_t c = 0; c < releve.tables[t].champs.size(); ++c)
          releve.tables[t].champs[c].releve.Ajouter(lu.catalogue.tables[t].champs[c].releve);
      const fs::path seul = tmp.Chemin(f.nom);
      // With no date shifted, the expected content stays the source bytes already in attendus,
      // since the folder treatment copies such a script instead of rewriting it.
      if (moteur.MettreAJour(lu, seul, Tous(), PlusUnMois(), obs).rapport.nbDecalees() > 0)
        attendus[f.nom] = DossierTemporaire::Lire(seul);
    }
    const ResultatAnalyse r = TraitementDossier(dossier, {}).Relever(PlusUnMois(), obs);
    EXPECT_EQ(r.champs(), definitionsLues.champs());
    EXPECT_EQ(TextesIntervalles(r.intervalles()), TextesIntervalles(releve.Intervalles()));
    TraitementDossier(dossier, {}).MettreAJour(tmp.Chemin("sortie"), Tous(), PlusUnMois(), obs);
    EXPECT_EQ(Fichiers(tmp.Chemin("sortie")), attendus);
  }
}

TEST(Dossiers, SansColonneDateRienNEstEcrit) {
  DossierTemporaire tmp;
  fs::create_directory(tmp.Chemin("export"));
  tmp.Ecrire("export/t-schema.sql", "CREATE TABLE t (id INT, n TEXT);\n");
  // The date sits in a TEXT column, so it must not create a field.
  tmp.Ecrire("export/t.sql", "INSERT INTO t VALUES (1, '2004-01-01');\n");
  ObservateurTest obs;
  const ResultatMiseAJour r =
      TraitementDossier(tmp.Chemin("export"), {}).MettreAJour(tmp.Chemin("sortie"), Tous(), PlusUnMois(), obs);
  EXPECT_TRUE(r.analyse.champs().empty());
  // Neither the target nor a working folder may have been created.
  EXPECT_EQ(Contenu(tmp.racine()), std::set<std::string>{"export"});
}

}  // namespace
}  // namespace morvelle
