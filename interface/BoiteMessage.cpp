#include "interface/BoiteMessage.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace morvelle {

namespace {

BoiteMessage::Intercepteur& intercepteur() {
  static BoiteMessage::Intercepteur instance;
  return instance;
}

}  // namespace

void BoiteMessage::Intercepter(Intercepteur nouveau) { intercepteur() = std::move(nouveau); }

std::unique_ptr<QMessageBox> BoiteMessage::Construire(Genre genre, const QString& texte, QWidget* parent) {
  auto boite = std::make_unique<QMessageBox>(genre == Genre::erreur ? QMessageBox::Critical : QMessageBox::NoIcon,
                                             QStringLiteral("Morvelle"), texte, QMessageBox::Ok, parent);
  boite->setTextFormat(Qt::PlainText);
  // Centrée sur l'écran et non sur la fenêtre : Qt ne replace pas une boîte déjà placée.
  boite->adjustSize();
  QScreen* ecran = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  if (ecran != nullptr) boite->move(ecran->availableGeometry().center() - boite->rect().center());
  return boite;
}

void BoiteMessage::Montrer(Genre genre, const QString& texte, QWidget* parent) {
  if (intercepteur()) {
    intercepteur()(Affichage{genre, QStringLiteral("Morvelle"), texte});
    return;
  }
  Construire(genre, texte, parent)->exec();
}

}  // namespace morvelle
