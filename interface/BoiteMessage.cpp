#include "interface/BoiteMessage.h"

#include <QLabel>
#include <QLayout>
#include <QTextEdit>
#include <QWidget>

#include "interface/BoiteCentree.h"
#include "interface/DetailsRapport.h"

namespace morvelle {

namespace {

BoiteMessage::Intercepteur& intercepteur() {
  static BoiteMessage::Intercepteur instance;
  return instance;
}

}  // namespace

void BoiteMessage::Intercepter(Intercepteur nouveau) { intercepteur() = std::move(nouveau); }

std::unique_ptr<QMessageBox> BoiteMessage::Construire(Genre genre, const QString& texte, QWidget* parent,
                                                      const Complements& complements) {
  // Centrée sur l'écran et non sur la fenêtre.
  auto boite = std::make_unique<BoiteCentree>(genre == Genre::erreur ? QMessageBox::Critical : QMessageBox::NoIcon,
                                              QStringLiteral("Morvelle"), texte, QMessageBox::Ok, parent);
  boite->setTextFormat(Qt::PlainText);
  if (!complements.informatif.isEmpty()) {
    boite->setInformativeText(complements.informatif);
    // Un nom de fichier ne se lit pas comme du texte enrichi : QMessageBox ne règle le format que
    // du texte principal.
    if (auto* etiquette = boite->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
      etiquette->setTextFormat(Qt::PlainText);
  }
  if (!complements.details.isEmpty()) {
    // Le bouton « Montrer les détails... » est celui de QMessageBox ; la zone de texte qu'il
    // découvre cède la place au tableau, dans le même cadre.
    boite->setDetailedText(complements.details);
    auto* texte = boite->findChild<QTextEdit*>();
    QWidget* cadre = texte != nullptr ? texte->parentWidget() : nullptr;
    if (cadre != nullptr && cadre->layout() != nullptr &&
        (!complements.valeurs.isEmpty() || !complements.resume.isEmpty())) {
      texte->hide();
      cadre->layout()->addWidget(new DetailsRapport(complements, cadre));
    }
  }
  return boite;
}

void BoiteMessage::Montrer(Genre genre, const QString& texte, QWidget* parent, const Complements& complements) {
  if (intercepteur()) {
    intercepteur()(Affichage{genre, QStringLiteral("Morvelle"), texte, complements.informatif, complements.details,
                             complements.valeurs});
    return;
  }
  Construire(genre, texte, parent, complements)->exec();
}

}  // namespace morvelle
