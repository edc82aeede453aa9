// Exports produits par mysqldump, pg_dump et sqlite3 eux-mêmes : la mise à jour de toutes les
// colonnes date d'un mois doit donner, à l'octet près, l'export de la base décalée par la base
// elle-même (voir tests/donnees/LISEZMOI.md).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DossierTemporaire.h"
#include "FenetreTest.h"
#include "insertions/Moteur.h"

namespace morvelle {
namespace {

TEST(ExportsReels, PlusUnMoisCommeLaBase) {
  const struct {
    const char* nom;
    bool datesValides;  // faux : dates zéro de MariaDB, gardées
    bool formatPlausible;
  } cas[] = {
      {"mysqldump-etendu", false, false}, {"mysqldump-simple", false, false}, {"mysqldump-complet", false, false},
      {"pgdump-inserts", true, false},    {"pgdump-colonnes", true, false},   {"sqlite-dump", true, false},
  };
  const std::filesystem::path donnees = MORVELLE_DONNEES;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    test::DossierTemporaire dossier;
    test::FenetreTest fenetre;
    fenetre.nombre = "1";
    fenetre.param.unite = Unite::parMois;
    Moteur moteur(fenetre);
    moteur.LierScript(donnees / (std::string(c.nom) + ".sql"));
    ASSERT_TRUE(moteur.AnalyserCreate());
    for (std::size_t k = 0; k < fenetre.champs.size(); ++k) fenetre.selection.insert(k);
    const auto sortie = dossier.Chemin("sortie.sql");
    moteur.LierSortie(sortie);
    moteur.TraiterInserts(false);
    EXPECT_EQ(moteur.datesValides(), c.datesValides);
    EXPECT_EQ(moteur.formatPlausible(), c.formatPlausible);
    EXPECT_EQ(test::DossierTemporaire::Lire(sortie),
              test::DossierTemporaire::Lire(donnees / (std::string(c.nom) + "-plus1mois.attendu.sql")));
  }
}

}  // namespace
}  // namespace morvelle
