/*
 * Reduces the arguments to a single request and supplies the help and version texts. Lire collects
 * file names, a version request and the first error in one pass, then decides: help wins over
 * version, version over error, and the window comes last.
 */
#include "interface/LigneCommande.h"

namespace morvelle {

LigneCommande LigneCommande::Lire(const QStringList& arguments) {
  LigneCommande ligne;
  QStringList fichiers;
  // After « -- » every argument is a file name: « -- -a.sql » opens « -a.sql ». A lone « - » is
  // one as well.
  bool finOptions = false;
  for (const QString& argument : arguments) {
    if (!finOptions && argument == QLatin1String("--")) {
      finOptions = true;
    } else if (!finOptions && (argument == QLatin1String("-h") || argument == QLatin1String("--help") ||
                               argument == QLatin1String("--aide"))) {
      return {Demande::aide, {}, {}};
    } else if (!finOptions && (argument == QLatin1String("-v") || argument == QLatin1String("--version"))) {
      // Only noted, because a later --help must still win: « -v --help » shows the help.
      ligne.demande = Demande::version;
    } else if (!finOptions && argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
      // The first unknown option is the one reported: « -x -y » names « -x ».
      if (ligne.erreur.isEmpty()) ligne.erreur = QString::fromUtf8("option inconnue « %1 »").arg(argument);
    } else {
      fichiers << argument;
    }
  }
  // Drops any error or file name collected along the way.
  if (ligne.demande == Demande::version) return {Demande::version, {}, {}};
  if (ligne.erreur.isEmpty() && fichiers.size() > 1) ligne.erreur = QString::fromUtf8("un seul script à la fois");
  if (!ligne.erreur.isEmpty()) {
    ligne.demande = Demande::erreur;
    ligne.erreur =
        QString::fromUtf8("morvelle : %1\nEssayez « morvelle --help » pour en savoir plus.\n").arg(ligne.erreur);
    return ligne;
  }
  if (!fichiers.isEmpty()) ligne.fichier = fichiers.first();
  return ligne;
}

QString TexteAide() {
  return QString::fromUtf8(
      "Utilisation : morvelle [OPTION] [SCRIPT]\n"
      "Décale les dates d'un script SQL de CREATE TABLE et d'INSERT.\n"
      "\n"
      "Ouvre la fenêtre de Morvelle ; avec SCRIPT, y lit ce script comme le fait\n"
      "« Sélectionner un script ».\n"
      "\n"
      "  -h, --help, --aide  affiche cette aide et quitte\n"
      "  -v, --version       affiche la version et quitte\n"
      "\n"
      "Les options de Qt (-platform, -style…) sont aussi acceptées.\n"
      "En ligne de commande, sans fenêtre : morvelle-cli --aide.\n");
}

QString TexteVersion() { return QStringLiteral("morvelle " MORVELLE_VERSION "\n"); }

}  // namespace morvelle
