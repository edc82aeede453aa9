// Source et sortie en mémoire : le moteur y lit et y écrit comme dans des fichiers, ce qui permet
// aux cibles de fuzzing de le passer au crible sans disque.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "AidesFichiers.h"
#include "DossierTemporaire.h"
#include "moteur/dates/ReglagesDates.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/fichiers/SortieScript.h"
#include "moteur/fichiers/SourceScript.h"
#include "moteur/passes/Observateur.h"
#include "moteur/passes/Parcours.h"
#include "moteur/sql/Catalogue.h"
#include "moteur/sql/RapportPasse.h"
#include "moteur/sql/Selection.h"

namespace morvelle {
namespace {

using namespace std::string_view_literals;
using test::DossierTemporaire;
using test::LireTout;

TEST(ScriptEnMemoire, LaSourceRendTousLesOctetsEtSeRelit) {
  // Octets nuls, CR seuls et Ctrl-Z : la source ne connaît aucune règle de ligne.
  const std::string_view texte = "a\r\nb\rc\n\x1a\nd\0e\xff\r"sv;
  SourceScript source(SourceScript::EnMemoire{texte});
  EXPECT_TRUE(source.Relisible());
  for (std::size_t bloc : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
    SCOPED_TRACE("bloc de " + std::to_string(bloc));
    source.Ouvrir();
    EXPECT_EQ(source.Taille(), texte.size());
    EXPECT_EQ(LireTout(source, bloc), texte);
    EXPECT_EQ(source.OctetsLus(), texte.size());
    EXPECT_NO_THROW(source.VerifierInchange());
    source.Fermer();
  }
}

TEST(ScriptEnMemoire, TexteVideEtSourceFermee) {
  SourceScript vide(SourceScript::EnMemoire{});
  vide.Ouvrir();
  char c = 0;
  EXPECT_EQ(vide.Lire(&c, 1), 0u);
  vide.Fermer();
  // Fermée, elle ne se lit plus : comme un fichier, il faut la rouvrir.
  EXPECT_THROW(vide.Lire(&c, 1), ErreurFichier);
  SourceScript jamaisOuverte(SourceScript::EnMemoire{"x"});
  EXPECT_THROW(jamaisOuverte.Lire(&c, 1), ErreurFichier);
}

TEST(ScriptEnMemoire, LaSortieNeParaitQuAValider) {
  std::string texte = "avant";
  {
    SortieScript sortie(SortieScript::VersMemoire{&texte});
    sortie.Ouvrir();
    sortie.Ecrire("abc", 3);
    sortie.Ecrire("\0d"sv.data(), 2);
    EXPECT_EQ(texte, "avant");
    sortie.Valider();
  }
  EXPECT_EQ(texte, "abc\0d"sv);

  // Abandonnée, explicitement ou par sa destruction, elle laisse le texte tel qu'il était.
  for (bool explicite : {true, false}) {
    SCOPED_TRACE(explicite ? "Abandonner()" : "destruction");
    SortieScript sortie(SortieScript::VersMemoire{&texte});
    sortie.Ouvrir();
    sortie.Ecrire("zzz", 3);
    if (explicite) sortie.Abandonner();
  }
  EXPECT_EQ(texte, "abc\0d"sv);

  // Rouverte, elle repart de rien.
  SortieScript sortie(SortieScript::VersMemoire{&texte});
  sortie.Ouvrir();
  sortie.Ecrire("x", 1);
  sortie.Ouvrir();
  sortie.Ecrire("y", 1);
  sortie.Valider();
  EXPECT_EQ(texte, "y");
}

std::string LireFichier(const std::filesystem::path& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Mise à jour en une lecture d'un export réel, en mémoire et par fichiers : mêmes octets.
TEST(ScriptEnMemoire, UnParcoursDonneLesMemesOctetsQueParFichiers) {
  const std::string script = LireFichier(std::filesystem::path(MORVELLE_DONNEES) / "pgdump-inserts.sql");
  ASSERT_FALSE(script.empty());
  DossierTemporaire dossier;
  const std::filesystem::path cheminScript = dossier.Ecrire("script.sql", script);
  const std::filesystem::path cheminSortie = dossier.Chemin("sortie.sql");

  ReglagesDates dates;
  dates.nombre = 1;
  dates.unite = Unite::parMois;
  Selection tous;
  tous.tous = true;
  ParametresLecture parametres;
  parametres.cataloguer = true;
  parametres.ecrire = true;
  parametres.selection = &tous;
  Observateur muet;

  const auto Passer = [&](SourceScript& source, SortieScript& sortie) {
    Catalogue catalogue;
    RapportPasse rapport;
    sortie.Ouvrir();
    Parcourir(source, &sortie, catalogue, parametres, dates, rapport, muet);
    sortie.Valider();
    return catalogue.nbLignesCh();
  };
  std::string enMemoire;
  SourceScript sourceMemoire(SourceScript::EnMemoire{script});
  SortieScript sortieMemoire(SortieScript::VersMemoire{&enMemoire});
  SourceScript sourceFichier(cheminScript);
  SortieScript sortieFichier(cheminSortie);
  EXPECT_GT(Passer(sourceMemoire, sortieMemoire), 0u);
  Passer(sourceFichier, sortieFichier);
  EXPECT_NE(enMemoire, script);
  EXPECT_EQ(enMemoire, LireFichier(cheminSortie));
}

}  // namespace
}  // namespace morvelle
