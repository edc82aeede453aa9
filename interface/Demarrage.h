// Démarrage du programme : ce qui se règle sur l'application avant de montrer la fenêtre.
#pragma once

#include <QIcon>

namespace morvelle {

// Nom, version et icône de l'application ; textes de Qt en français ; sur un poste sans langue
// (C, POSIX), le français aussi pour ce que Qt écrit selon la langue (dates, tailles, types).
// Le nom d'affichage reste vide : Qt l'ajouterait au titre de chaque dialogue.
void PreparerApplication();

// Aucun réglage lu ni écrit par Qt (historique des dialogues de fichiers) : chaque exécution
// part du même état. Appelé par PreparerApplication.
void EcarterReglages();

// L'icône du programme, à toutes les tailles livrées.
QIcon IconeProgramme();

}  // namespace morvelle
