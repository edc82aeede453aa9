/*
 * Formats date intervals in the locale's short format with a four-digit year, and writes after an
 * arrow the interval that a shift would give.
 */
#include "interface/TexteIntervalle.h"

#include <QDate>
#include <QRegularExpression>

#include "interface/ConversionTexte.h"
#include "moteur/texte/Messages.h"

namespace morvelle {

QString FormatDateCourt(const QLocale& locale) {
  if (locale.language() == QLocale::C) return QStringLiteral("dd/MM/yyyy");
  // « M/d/yy » (en_US), « dd.MM.yy » (de_DE) : l'année courte devient longue, à sa place.
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // The lookarounds match only a whole run of one to three y, so M/d/yy becomes M/d/yyyy while an
  // existing yyyy stays intact.
  static const QRegularExpression anneeCourte(QStringLiteral("(?<!y)y{1,3}(?!y)"));
  return format.replace(anneeCourte, QStringLiteral("yyyy"));
}

QString TexteIntervalle(const std::optional<Intervalle>& intervalle, const QLocale& locale) {
  if (!intervalle) return QString::fromUtf8(messages::intervalleVide);
  const QString format = FormatDateCourt(locale);
  return locale.toString(VersQDate(intervalle->debut), format) + QString::fromUtf8(messages::separateurIntervalle) +
         locale.toString(VersQDate(intervalle->fin), format);
}

QString TexteApres(const ExtremesSemaine::Decale& apres, const QLocale& locale) {
  const QString fleche = QString::fromUtf8(" \u2192 ");
  // Tested first, so the interval of a shift that leaves the calendar is never formatted.
  if (apres.horsCalendrier) return fleche + QString::fromUtf8("hors du calendrier");
  return fleche + TexteIntervalle(apres.intervalle, locale).trimmed();
}

}  // namespace morvelle
