// Messages des échecs sur les fichiers, tels que la boîte d'erreur les montre.
#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>
#include <string>
#include <string_view>

#include "DossierTemporaire.h"
#include "moteur/fichiers/ErreurFichier.h"
#include "moteur/texte/Messages.h"

namespace morvelle {
namespace {

using test::DossierTemporaire;

// Checks the text that ErreurFichier gives for a system error number or for a bare message, and
// the rule by which AvecPoint adds the final full stop. Each row of the two tables becomes a test
// of its own: its nom names the test and is what PrintTo shows on failure. For a system number the
// path counts as well as the number, since ENOENT has two messages.
struct CasMessage {
  const char* nom;
  int numero;
  const char* chemin;  // relatif au dossier du test
  std::string message;
};

// GoogleTest finds this overload through the argument's namespace. Without it, a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const CasMessage& cas, std::ostream* os) { *os << cas.nom; }

class ErreurFichierNumero : public testing::TestWithParam<CasMessage> {};

TEST_P(ErreurFichierNumero, MessageFrancaisEtPointFinal) {
  DossierTemporaire dossier;
  const CasMessage& c = GetParam();
  // Neither absent.sql nor the folder absent is created here. ENOENT therefore gives "Fichier
  // introuvable" when the parent folder exists and "Nom de fichier incorrect" when the folder
  // itself is missing.
  ErreurFichier erreur(c.numero, dossier.Chemin(c.chemin));
  EXPECT_EQ(erreur.message(), c.message);
  EXPECT_EQ(std::string(erreur.what()), std::string(c.message) + ".");
  EXPECT_EQ(erreur.numero(), c.numero);
}

// ESTALE stands for the numbers without a sentence of their own: the number itself ends the
// message, so the expected text is built from the constant.
INSTANTIATE_TEST_SUITE_P(
    ErreurFichier, ErreurFichierNumero,
    testing::Values(CasMessage{"fichier_absent", ENOENT, "absent.sql", "Fichier introuvable"},
                    CasMessage{"dossier_absent", ENOENT, "absent/absent.sql", "Nom de fichier incorrect"},
                    CasMessage{"chemin_par_un_fichier", ENOTDIR, "f/s.sql",
                               "Nom de fichier incorrect : un élément du chemin n'est pas un dossier"},
                    CasMessage{"trop_de_fichiers", EMFILE, "s.sql", "Trop de fichiers ouverts"},
                    CasMessage{"trop_de_fichiers_systeme", ENFILE, "s.sql", "Trop de fichiers ouverts"},
                    CasMessage{"acces_refuse", EACCES, "s.sql", "Accès au fichier refusé"},
                    CasMessage{"lecture_seule", EROFS, "s.sql", "Système de fichiers en lecture seule"},
                    CasMessage{"disque_plein", ENOSPC, "s.sql", "Disque plein"},
                    CasMessage{"quota_atteint", EDQUOT, "s.sql", "Quota de disque dépassé"},
                    CasMessage{"dossier_donne_pour_fichier", EISDIR, "s.sql", "Ce nom est celui d'un dossier"},
                    CasMessage{"nom_trop_long", ENAMETOOLONG, "s.sql", "Nom de fichier trop long"},
                    CasMessage{"boucle_de_liens", ELOOP, "s.sql", "Boucle de liens symboliques"},
                    CasMessage{"autre_systeme_de_fichiers", EXDEV, "s.sql",
                               "Le fichier et son dossier ne sont pas sur le même système de fichiers"},
                    CasMessage{"programme_en_cours", ETXTBSY, "s.sql",
                               "Fichier occupé : c'est un programme en cours d'exécution"},
                    CasMessage{"fichier_trop_grand", EFBIG, "s.sql", "Fichier trop grand"},
                    CasMessage{"erreur_du_disque", EIO, "s.sql", "Erreur de lecture ou d'écriture sur le disque"},
                    CasMessage{"tube_sans_lecteur", EPIPE, "s.sql", "Le lecteur du tube s'est arrêté"},
                    CasMessage{"descripteur_ferme", EBADF, "s.sql", "Descripteur de fichier non ouvert"},
                    CasMessage{"arret_par_un_signal", EINTR, "s.sql", "Traitement interrompu"},
                    CasMessage{"autre_erreur", ESTALE, "s.sql", "Erreur E/S " + std::to_string(ESTALE)}),
    [](const auto& info) { return std::string(info.param.nom); });

// An error built from text alone keeps the number 0, and its what() still gains the full stop that
// message() leaves out.
TEST(ErreurFichier, MessageSansNumeroDuSysteme) {
  ErreurFichier compresse("Fichier compressé illisible ou tronqué");
  EXPECT_EQ(compresse.numero(), 0);
  EXPECT_EQ(compresse.message(), "Fichier compressé illisible ou tronqué");
  EXPECT_STREQ(compresse.what(), "Fichier compressé illisible ou tronqué.");
  EXPECT_STREQ(ErreurFichier(messages::scriptModifie).what(), "Le script a été modifié pendant sa lecture.");
}

struct CasPoint {
  const char* nom;
  std::string_view message;
  std::string_view affiche;
};

void PrintTo(const CasPoint& cas, std::ostream* os) { *os << cas.nom; }

class ErreurFichierPoint : public testing::TestWithParam<CasPoint> {};

// The last byte is compared with the full stop, 0x2E, as an unsigned value: "/" (0x2F) and "n"
// (0x6E) get one, while "-" (0x2D), "!" (0x21) and "." itself do not. Taken as a signed char, 0xA9
// would be negative and "refusé" would lose its full stop. An empty text stays empty.
TEST_P(ErreurFichierPoint, AjouteQuandLeDernierOctetSuitLePoint) {
  EXPECT_EQ(ErreurFichier::AvecPoint(std::string(GetParam().message)), GetParam().affiche);
}

INSTANTIATE_TEST_SUITE_P(
    ErreurFichier, ErreurFichierPoint,
    testing::Values(CasPoint{"lettre", "Disque plein", "Disque plein."},
                    CasPoint{"chiffre", "Erreur E/S 5", "Erreur E/S 5."}, CasPoint{"barre_oblique", "a/", "a/."},
                    // Le dernier octet de « é » en UTF-8 vaut 0xA9 : après « . ».
                    CasPoint{"lettre_accentuee", "refus\xc3\xa9", "refus\xc3\xa9."},
                    CasPoint{"deja_un_point", "Fin.", "Fin."}, CasPoint{"tiret_avant_le_point", "a -", "a -"},
                    CasPoint{"exclamation_avant_le_point", "Attention !", "Attention !"}, CasPoint{"vide", "", ""}),
    [](const auto& info) { return std::string(info.param.nom); });

}  // namespace
}  // namespace morvelle
