#include "interface/ObservateurFenetre.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include "interface/SuiviProgression.h"

namespace morvelle {

ObservateurFenetre::ObservateurFenetre(QWidget& fenetre, SuiviProgression& suivi, const QList<QWidget*>& occupes,
                                       QWidget* arret)
    : fenetre_(fenetre), suivi_(suivi), arret_(arret) {
  for (QWidget* controle : occupes) occupes_.append(controle);
  qApp->installEventFilter(this);
  suivi_.Commencer();
  depuisService_.start();
}

ObservateurFenetre::~ObservateurFenetre() { Rendre(); }

void ObservateurFenetre::Reprendre() {
  if (!rendue_) return;
  rendue_ = false;
  occupee_ = false;
  grises_.clear();
  qApp->installEventFilter(this);
  suivi_.Commencer();
  depuisService_.start();
}

void ObservateurFenetre::Commencer() { suivi_.Commencer(); }

void ObservateurFenetre::Avancer(long numLigne, std::uint64_t octetsLus, std::uint64_t octetsTotal) {
  suivi_.Noter(numLigne, octetsLus, octetsTotal);
  if (depuisService_.elapsed() < msEntreServices) return;
  if (!occupee_) Occuper();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  depuisService_.start();
}

void ObservateurFenetre::Terminer() {
  suivi_.Terminer();
  // Ce qui est arrivé depuis le dernier service passe encore par le filtre : sans cela, un clic
  // des dernières millisecondes serait joué après la passe.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  Rendre();
}

void ObservateurFenetre::Occuper() {
  occupee_ = true;
  // Griser le contrôle qui a le clavier le ferait passer au suivant : il le reprend à la fin.
  focusAvant_ = QApplication::focusWidget();
  for (const QPointer<QWidget>& controle : occupes_)
    if (controle && controle->isEnabled()) {
      controle->setEnabled(false);
      grises_.append(controle);
    }
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void ObservateurFenetre::Rendre() {
  if (rendue_) return;
  rendue_ = true;
  qApp->removeEventFilter(this);
  if (!occupee_) return;
  QApplication::restoreOverrideCursor();
  for (const QPointer<QWidget>& controle : grises_)
    if (controle) controle->setEnabled(true);
  if (focusAvant_ && focusAvant_->isVisible() && focusAvant_->isEnabled() && QApplication::focusWidget() != focusAvant_)
    focusAvant_->setFocus(Qt::OtherFocusReason);
}

bool ObservateurFenetre::SurBoutonArret(QObject* objet, const QMouseEvent& clic) const {
  if (!arret_ || !arret_->isVisible() || !arret_->isEnabled() || clic.button() != Qt::LeftButton) return false;
  QWidget* cible = qobject_cast<QWidget*>(objet);
  // Venu du système, le clic va d'abord à la fenêtre de premier niveau, avant d'atteindre le
  // contrôle sous le pointeur : il y est écarté, et le contrôle se cherche à sa position.
  if (cible == nullptr && objet == fenetre_.windowHandle()) cible = fenetre_.childAt(clic.position().toPoint());
  return cible != nullptr && (cible == arret_ || arret_->isAncestorOf(cible));
}

bool ObservateurFenetre::eventFilter(QObject* objet, QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) arretDemande_ = true;
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (SurBoutonArret(objet, *static_cast<QMouseEvent*>(evenement))) arretDemande_ = true;
      return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      // Refusé : l'application d'origine garde ce qu'on lui a pris.
      static_cast<QDropEvent*>(evenement)->ignore();
      return true;
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
      return true;
    default:
      return false;
  }
}

}  // namespace morvelle
