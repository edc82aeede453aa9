// Détails du compte rendu de fin de mise à jour, sous la boîte : le compte de chaque champ
// choisi, puis les valeurs restées telles quelles dans un vrai tableau (Ligne, Champ, Valeur,
// Raison) que l'on trie d'un clic sur un titre de colonne et dont on copie les lignes choisies
// (Ctrl+C ou le menu), assez haut pour en montrer quinze.
#pragma once

#include <QWidget>

#include "interface/BoiteMessage.h"

class QTableWidget;

namespace morvelle {

class DetailsRapport : public QWidget {
  Q_OBJECT

 public:
  static constexpr int nbLignesVisibles = 15;

  DetailsRapport(const BoiteMessage::Complements& complements, QWidget* parent = nullptr);

  QTableWidget* tableau() const { return tableau_; }
  // Les lignes choisies, dans l'ordre où le tableau les montre : une par ligne, colonnes
  // séparées par des tabulations. Ce que Ctrl+C met dans le presse-papiers.
  QString TexteChoisi() const;

 private:
  QTableWidget* tableau_ = nullptr;
};

}  // namespace morvelle
