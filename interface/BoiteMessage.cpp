#include "interface/BoiteMessage.h"

#include <QWidget>

#include "interface/BoiteCentree.h"

namespace morvelle {

namespace {

BoiteMessage::Intercepteur& intercepteur() {
  static BoiteMessage::Intercepteur instance;
  return instance;
}

}  // namespace

void BoiteMessage::Intercepter(Intercepteur nouveau) { intercepteur() = std::move(nouveau); }

std::unique_ptr<QMessageBox> BoiteMessage::Construire(Genre genre, const QString& texte, QWidget* parent) {
  // Centrée sur l'écran et non sur la fenêtre.
  auto boite = std::make_unique<BoiteCentree>(genre == Genre::erreur ? QMessageBox::Critical : QMessageBox::NoIcon,
                                              QStringLiteral("Morvelle"), texte, QMessageBox::Ok, parent);
  boite->setTextFormat(Qt::PlainText);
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
