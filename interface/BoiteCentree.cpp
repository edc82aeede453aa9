#include "interface/BoiteCentree.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace morvelle {

void BoiteCentree::showEvent(QShowEvent* evenement) {
  QMessageBox::showEvent(evenement);
  if (evenement->spontaneous()) return;  // rendue par le système après réduction : laissée où elle est
  // Reçu avant que la fenêtre n'apparaisse : la boîte se montre d'emblée à sa place. Le cadre,
  // quand le système l'a déjà donné, compte dans le centrage.
  QScreen* ecran = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (ecran == nullptr) return;
  QRect cadre = frameGeometry();
  cadre.moveCenter(ecran->availableGeometry().center());
  move(cadre.topLeft());
}

}  // namespace morvelle
