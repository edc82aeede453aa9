// Le programme : l'aide et la version sans ouvrir de fenêtre, sinon la fenêtre, avec le script
// donné en argument déjà lu.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "interface/Demarrage.h"
#include "interface/LigneCommande.h"
#include "interface/UPrinc.h"

namespace {

void Ecrire(std::FILE* flux, const QString& texte) {
  std::fputs(texte.toLocal8Bit().constData(), flux);
  std::fflush(flux);
}

QStringList Arguments(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Avant QApplication, qui demande un écran.
  using Demande = morvelle::LigneCommande::Demande;
  const morvelle::LigneCommande avant = morvelle::LigneCommande::Lire(Arguments(argc, argv));
  if (avant.demande == Demande::aide) {
    Ecrire(stdout, morvelle::TexteAide());
    return 0;
  }
  if (avant.demande == Demande::version) {
    Ecrire(stdout, morvelle::TexteVersion());
    return 0;
  }

  QApplication application(argc, argv);
  morvelle::PreparerApplication();
  const morvelle::LigneCommande ligne = morvelle::LigneCommande::Lire(QApplication::arguments().mid(1));
  if (ligne.demande == Demande::erreur) {
    Ecrire(stderr, ligne.erreur);
    return 2;
  }

  morvelle::TFPrinc FPrinc;
  FPrinc.show();
  if (!ligne.fichier.isEmpty())
    QTimer::singleShot(0, &FPrinc, [&FPrinc, fichier = ligne.fichier] { FPrinc.OuvrirScript(fichier); });
  QApplication::exec();
  return 0;
}
