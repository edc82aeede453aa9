// Ce que demandent les arguments du programme : l'aide, la version, ou la fenêtre avec peut-être
// un script à ouvrir. Les options de Qt (-platform, -style…) sont retirées par QApplication
// avant la seconde lecture ; la première, avant QApplication, ne retient que l'aide et la version
// pour qu'elles marchent sans écran.
#pragma once

#include <QString>
#include <QStringList>

namespace morvelle {

struct LigneCommande {
  enum class Demande { fenetre, aide, version, erreur };

  Demande demande = Demande::fenetre;
  QString fichier;  // script à ouvrir, tel qu'écrit ; vide sans script
  QString erreur;   // message quand la demande est une erreur

  // `arguments` sans le nom du programme. L'aide et la version l'emportent sur tout le reste ;
  // « -- » termine les options.
  static LigneCommande Lire(const QStringList& arguments);
};

// Textes écrits sur la sortie standard ou d'erreur.
QString TexteAide();
QString TexteVersion();

}  // namespace morvelle
