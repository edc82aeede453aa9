// Exports réels de bases : pg_dump au format par défaut (blocs COPY, colonnes date, timestamp et
// timestamptz), mysqldump --replace et --insert-ignore. La mise à jour d'un mois donne octet pour
// octet la sortie confirmée en la rechargeant dans la base.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DossierTemporaire.h"
#include "moteur/passes/Moteur.h"

namespace morvelle {
namespace {

// Reads both the output and the expected file, so the two sides of a comparison go through the
// same reading.
std::string Contenu(const std::filesystem::path& chemin) { return test::DossierTemporaire::Lire(chemin); }

// GoogleTest builds a new fixture for each test, so each one works with its own DossierTemporaire
// object.
class ExportCopie : public ::testing::Test {
 protected:
  test::DossierTemporaire dossierTemporaire_;
  // Initialised from dossierTemporaire_, so it must stay declared after it: members are
  // initialised in the order of their declaration.
  const std::filesystem::path dossier_ = dossierTemporaire_.racine();
};

// With the timestamp option on, the three columns of the table are listed and shifted in a single
// read of the export.
TEST_F(ExportCopie, UnMoisDePlusColonnesTimestampComprises) {
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  ReglagesAnalyse analyse;
  // Off by default, as the next test shows: without it, quand and zone are left out and only jour
  // is listed.
  analyse.horodatages = true;
  ReglagesDates dates;
  dates.nombre = 1;
  dates.unite = Unite::parMois;
  Selection tous;
  tous.tous = true;
  Observateur observateur;
  const ResultatMiseAJour maj = Moteur().MettreAJourEnUneLecture(donnees / "pgdump-copie.sql", dossier_ / "sortie.sql",
                                                                 analyse, tous, dates, observateur);
  EXPECT_TRUE(maj.rapport.datesValides);
  // The counterpart of the 2 expected without the option: once the timestamps are taken in, none
  // is left over to count.
  EXPECT_EQ(maj.analyse.catalogue.nbHorodatagesNonComptes(), 0u);
  EXPECT_EQ(maj.analyse.champs(),
            (std::vector<std::string>{"public.evenements.jour", "public.evenements.quand", "public.evenements.zone"}));
  EXPECT_EQ(Contenu(dossier_ / "sortie.sql"), Contenu(donnees / "pgdump-copie-horodatages-plus1mois.attendu.sql"));
}

// Les deux colonnes TIMESTAMP laissées de côté sont comptées : la fenêtre le dit.
TEST_F(ExportCopie, SansLOptionSeuleLaColonneDateCompte) {
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  Observateur observateur;
  const ResultatAnalyse lu =
      Moteur().AnalyserCreate(donnees / "pgdump-copie.sql", ReglagesAnalyse{}, ReglagesDates{}, observateur);
  // An ASSERT rather than an EXPECT, because the first interval is used below and needs its column
  // to exist.
  ASSERT_EQ(lu.champs(), std::vector<std::string>{"public.evenements.jour"});
  EXPECT_EQ(lu.catalogue.nbHorodatagesNonComptes(), 2u);
  ASSERT_TRUE(lu.datesRelevees);
  const auto intervalles = lu.intervalles();
  // The interval is optional; reading it when empty would be undefined behaviour, so the test
  // stops here in that case.
  ASSERT_TRUE(intervalles[0].has_value());
  using namespace std::chrono;
  // No update is run here, so these are the bounds of the dates in the export itself: from 31
  // December 1999 to 29 February 2004, a leap day.
  EXPECT_EQ(intervalles[0]->debut, year{1999} / December / 31);
  EXPECT_EQ(intervalles[0]->fin, year{2004} / February / 29);
}

// Both exports describe the same table and must give the same two columns, with their backquotes
// kept in the names.
TEST(ExportReplace, UnMoisDePlus) {
  test::DossierTemporaire dossierTemporaire;
  const std::filesystem::path dossier = dossierTemporaire.racine();
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  for (const char* nom : {"mysqldump-replace", "mysqldump-insert-ignore"}) {
    SCOPED_TRACE(nom);
    ReglagesDates dates;
    dates.nombre = 1;
    dates.unite = Unite::parMois;
    Selection tous;
    tous.tous = true;
    Observateur observateur;
    // Both turns of the loop write to the same sortie.sql, so the comparison has to be made before
    // the next turn replaces it.
    const ResultatMiseAJour maj = Moteur().MettreAJourEnUneLecture(
        donnees / (std::string(nom) + ".sql"), dossier / "sortie.sql", ReglagesAnalyse{}, tous, dates, observateur);
    EXPECT_TRUE(maj.rapport.datesValides);
    EXPECT_EQ(maj.analyse.champs(), (std::vector<std::string>{"`commande`.`dateCde`", "`commande`.`livraison`"}));
    EXPECT_EQ(Contenu(dossier / "sortie.sql"), Contenu(donnees / (std::string(nom) + "-plus1mois.attendu.sql")));
  }
}

}  // namespace
}  // namespace morvelle
