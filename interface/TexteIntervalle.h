// Texte d'une ligne de la liste des intervalles (lesDt).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "moteur/dates/Jours.h"

namespace morvelle {

// Format de date court du poste ; le français jj/mm/aaaa là où le poste n'a pas de langue (C, POSIX).
QString FormatDateCourt(const QLocale& locale);

// « début  -  fin » au format court, ou la ligne de tirets quand aucune date n'a été relevée.
QString TexteIntervalle(const std::optional<Intervalle>& intervalle, const QLocale& locale);

}  // namespace morvelle
