// Fichier neuf qui prend la place d'une cible : sans nom quand le système le permet, sinon
// temporaire au nom court ; jamais de reste après un échec.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "AidesFichiers.h"
#include "DossierTemporaire.h"
#include "moteur/fichiers/FichierNeuf.h"

namespace morvelle {
namespace {

using test::DossierTemporaire;
using test::MessageEchec;
using Noms = std::set<std::string>;

// The return type has to be void for ASSERT_EQ. A short write marks the test as failed but returns
// from this helper alone, so the caller goes on.
void EcrireFd(int fd, std::string_view octets) {
  ASSERT_EQ(write(fd, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
}

// Vrai : fichier sans nom (O_TMPFILE) permis ; faux : le temporaire nommé des systèmes de
// fichiers qui ne le connaissent pas.
class FichierNeufSelonSysteme : public testing::TestWithParam<bool> {};

TEST_P(FichierNeufSelonSysteme, NommerRemplaceLaCible) {
  // 255 bytes is the longest file name Linux file systems usually accept: a temporary named by
  // adding to the target's name would not fit.
  for (const std::string& nom : {std::string("sortie.sql"), std::string(255, 'n')}) {
    for (bool existante : {false, true}) {
      SCOPED_TRACE(std::to_string(nom.size()) + " octets" + (existante ? ", cible existante" : ", nouvelle cible"));
      DossierTemporaire dossier;
      const auto cible = dossier.Chemin(nom);
      if (existante) dossier.Ecrire(nom, "ancien\n");
      FichierNeuf neuf(GetParam());
      EXPECT_EQ(MessageEchec([&] {
                  neuf.Creer(cible, 0644);
                  EcrireFd(neuf.fd(), "nouveau\n");
                  // The old text must still be there once the new one is written. Throwing
                  // ErreurFichier brings a failure out through MessageEchec and skips Nommer().
                  if (existante && DossierTemporaire::Lire(cible) != "ancien\n")
                    throw ErreurFichier("cible changée trop tôt");
                  neuf.Nommer();
                }),
                "aucune erreur");
      // Once named, the object no longer holds a descriptor.
      EXPECT_EQ(neuf.fd(), -1);
      EXPECT_EQ(DossierTemporaire::Lire(cible), "nouveau\n");
      EXPECT_EQ(dossier.Contenu(), Noms{nom});
    }
  }
}

TEST_P(FichierNeufSelonSysteme, SupprimerNeLaisseRien) {
  DossierTemporaire dossier;
  const auto cible = dossier.Ecrire("sortie.sql", "ancien\n");
  {
    // The inner block makes the destructor run before the last two checks. Supprimer() leaves the
    // object usable, so the second Creer() exercises destruction without a name.
    FichierNeuf neuf(GetParam());
    neuf.Creer(cible, 0644);
    EcrireFd(neuf.fd(), "perdu");
    neuf.Supprimer();
    EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
    // Détruit sans avoir été nommé.
    neuf.Creer(cible, 0644);
    EcrireFd(neuf.fd(), "perdu");
  }
  EXPECT_EQ(DossierTemporaire::Lire(cible), "ancien\n");
  EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
}

TEST_P(FichierNeufSelonSysteme, SuitLUmask) {
  DossierTemporaire dossier;
  // The umask belongs to the whole process. The message is kept aside and the old mask put back
  // before any assertion can leave the test.
  const mode_t ancien = umask(027);
  FichierNeuf neuf(GetParam());
  std::string message = MessageEchec([&] {
    neuf.Creer(dossier.Chemin("sortie.sql"), 0666);
    neuf.Nommer();
  });
  umask(ancien);
  EXPECT_EQ(message, "aucune erreur");
  struct stat etat {};
  ASSERT_EQ(stat(dossier.Chemin("sortie.sql").c_str(), &etat), 0);
  // 0666 without the bits of 027 gives 0640.
  EXPECT_EQ(etat.st_mode & 0777, 0640u);
}

// Un nom qui devait rester libre est pris (ici par un dossier) : rien n'est remplacé, et le
// fichier neuf ne reste pas derrière.
TEST_P(FichierNeufSelonSysteme, EchecDeNommerNeLaisseRien) {
  DossierTemporaire dossier;
  const auto cible = dossier.Chemin("sortie.sql");
  FichierNeuf neuf(GetParam());
  neuf.Creer(cible, 0644);
  EcrireFd(neuf.fd(), "perdu");
  std::filesystem::create_directory(cible);
  dossier.Ecrire("sortie.sql/dedans", "x");
  EXPECT_EQ(MessageEchec([&] { neuf.Nommer(); }), "La cible a été modifiée pendant le traitement.");
  EXPECT_EQ(neuf.fd(), -1);
  EXPECT_EQ(dossier.Contenu(), (Noms{"sortie.sql", "sortie.sql/dedans"}));
}

TEST_P(FichierNeufSelonSysteme, DossierAbsent) {
  DossierTemporaire dossier;
  FichierNeuf neuf(GetParam());
  // The missing parent is already reported by Creer(), before there is anything to write or name.
  EXPECT_EQ(MessageEchec([&] { neuf.Creer(dossier.Chemin("manquant/sortie.sql"), 0644); }),
            "Nom de fichier incorrect.");
  EXPECT_EQ(neuf.fd(), -1);
  EXPECT_EQ(dossier.Contenu(), Noms{});
}

INSTANTIATE_TEST_SUITE_P(FichierNeuf, FichierNeufSelonSysteme, testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "sans_nom" : "temporaire_nomme"); });

// Le temporaire nommé a un nom court et caché, sans rapport avec celui de la cible.
TEST(FichierNeuf, TemporaireNommeAuNomCourt) {
  DossierTemporaire dossier;
  const std::string nom(255, 'n');
  FichierNeuf neuf(false);
  neuf.Creer(dossier.Chemin(nom), 0644);
  // With false, the named temporary is used even where the system knows O_TMPFILE.
  EXPECT_FALSE(neuf.anonyme());
  const Noms contenu = dossier.Contenu();
  ASSERT_EQ(contenu.size(), 1u);
  const std::string temporaire = *contenu.begin();
  // Four bytes of ".mv-" and six more make ten, however long the target's name is.
  EXPECT_EQ(temporaire.size(), 10u) << temporaire;
  EXPECT_EQ(temporaire.rfind(".mv-", 0), 0u) << temporaire;
}

TEST(FichierNeuf, SansNomRienNApparaitAvantNommer) {
  DossierTemporaire dossier;
  FichierNeuf neuf;
  neuf.Creer(dossier.Chemin("sortie.sql"), 0644);
  // anonyme() is asked after Creer(), when it is known whether the file system accepted a file
  // without a name.
  if (!neuf.anonyme()) GTEST_SKIP() << "ce système de fichiers ne connaît pas O_TMPFILE";
  EcrireFd(neuf.fd(), "nouveau\n");
  // The bytes are written, yet the folder still lists nothing; the name comes with Nommer().
  EXPECT_EQ(dossier.Contenu(), Noms{});
  neuf.Nommer();
  EXPECT_EQ(dossier.Contenu(), Noms{"sortie.sql"});
}

}  // namespace
}  // namespace morvelle
