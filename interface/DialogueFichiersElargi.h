// Dialogue de fichiers de Qt ouvert assez large pour qu'aucun titre de colonne, aucune taille,
// date ou type courant, ni aucun lieu de la colonne de gauche ne soit abrégé (« Ordi… »,
// « Dernière modifica »). Il s'élargit quand il se montre, seul moment où ses vues sont
// disposées, et jamais en deçà de ce que l'utilisateur a laissé la dernière fois.
#pragma once

#include <QFileDialog>

namespace morvelle {

class DialogueFichiersElargi : public QFileDialog {
  Q_OBJECT

 public:
  using QFileDialog::QFileDialog;

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  void Elargir();

  bool elargi_ = false;
};

}  // namespace morvelle
