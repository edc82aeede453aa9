// Dessin d'une ligne de la liste des intervalles : l'intervalle relevé, puis, pour un champ
// choisi, « → » et ce que la mise à jour en ferait, dans la couleur d'accent de la fenêtre.
// La liste garde sa largeur : quand la ligne entière n'y tient pas, seule la partie « → … »
// se dessine, et la bulle donne la ligne entière.
#pragma once

#include <QStyledItemDelegate>

namespace morvelle {

class DelegueIntervalle : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // Donnée de l'entrée : position dans son texte où commence la partie « → … ».
  static constexpr int roleDebutApres = Qt::UserRole + 1;

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace morvelle
