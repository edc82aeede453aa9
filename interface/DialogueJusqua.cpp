/*
 * Asks for one date through a small modal dialog, or takes the answer from an installed
 * interceptor without building any window. Demander is the entry point: it consults the
 * interceptor, otherwise runs the dialog made by Construire and reads the date back from it. The
 * interceptor is shared by the whole process and stays in place until replaced.
 */
#include "interface/DialogueJusqua.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include "interface/TexteIntervalle.h"

namespace morvelle {

namespace {

// The function-local static is created at first use, so it does not depend on the initialisation
// order of other globals. It starts empty, which means the real dialog.
DialogueJusqua::Intercepteur& intercepteur() {
  static DialogueJusqua::Intercepteur instance;
  return instance;
}

}  // namespace

void DialogueJusqua::Intercepter(Intercepteur nouveau) { intercepteur() = std::move(nouveau); }

std::unique_ptr<QDialog> DialogueJusqua::Construire(const Demande& demande, QWidget* parent) {
  auto dialogue = std::make_unique<QDialog>(parent);
  dialogue->setObjectName(QStringLiteral("dlgJusqua"));
  dialogue->setWindowTitle(QString::fromUtf8("Jusqu'à aujourd'hui"));
  auto* disposition = new QVBoxLayout(dialogue.get());

  const QString format = FormatDateCourt(QLocale());
  auto* plusRecente = new QLabel(
      QString::fromUtf8("Plus récente date des champs choisis : ") + QLocale().toString(demande.plusRecente, format),
      dialogue.get());
  plusRecente->setObjectName(QStringLiteral("Label1"));
  disposition->addWidget(plusRecente);

  // Un seul choix pour l'instant : il dit ce que fera le décalage.
  auto* choix =
      new QRadioButton(QString::fromUtf8("la plus récente date des champs choisis devient cette date"), dialogue.get());
  choix->setObjectName(QStringLiteral("rdPlusRecente"));
  choix->setChecked(true);
  disposition->addWidget(choix);

  auto* date = new QDateEdit(demande.proposee, dialogue.get());
  date->setObjectName(QStringLiteral("edDate"));
  date->setCalendarPopup(true);
  date->setDisplayFormat(format);
  // QDateEdit by default refuses dates before 14 September 1752; this range opens it to years 1 to
  // 9999, the same span VersJours requires.
  date->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
  disposition->addWidget(date);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialogue.get());
  QObject::connect(boutons, &QDialogButtonBox::accepted, dialogue.get(), &QDialog::accept);
  QObject::connect(boutons, &QDialogButtonBox::rejected, dialogue.get(), &QDialog::reject);
  disposition->addWidget(boutons);
  date->setFocus();
  return dialogue;
}

std::optional<QDate> DialogueJusqua::Demander(const Demande& demande, QWidget* parent) {
  // An empty std::function tests false and falls through to the dialog. An interceptor's empty
  // answer is returned as it is, like a cancellation.
  if (intercepteur()) return intercepteur()(demande);
  std::unique_ptr<QDialog> dialogue = Construire(demande, parent);
  if (dialogue->exec() != QDialog::Accepted) return std::nullopt;
  // The field is found by its object name, so the name set in Construire must stay the same, or
  // findChild returns null here.
  return dialogue->findChild<QDateEdit*>(QStringLiteral("edDate"))->date();
}

}  // namespace morvelle
