// Boîte de message centrée sur l'écran une fois qu'elle a pris sa taille définitive : QMessageBox
// ne la fixe qu'à l'affichage (un long texte passe alors à la ligne), et ne replace pas une boîte
// déjà placée.
#pragma once

#include <QMessageBox>

namespace morvelle {

class BoiteCentree : public QMessageBox {
  Q_OBJECT

 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* evenement) override;
};

}  // namespace morvelle
