// Texte d'une ligne de la liste des intervalles (lesDt).
#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "moteur/dates/ExtremesSemaine.h"
#include "moteur/dates/Jours.h"

namespace morvelle {

// Format de date court du poste, l'année toujours sur quatre chiffres (1930 et 2030 ne se
// confondent pas) ; le français jj/mm/aaaa là où le poste n'a pas de langue (C, POSIX).
QString FormatDateCourt(const QLocale& locale);

// « début  -  fin » au format court, ou la ligne de tirets quand aucune date n'a été relevée.
QString TexteIntervalle(const std::optional<Intervalle>& intervalle, const QLocale& locale);

// « → début  -  fin » : ce que le décalage ferait de l'intervalle, écrit à sa suite.
QString TexteApres(const ExtremesSemaine::Decale& apres, const QLocale& locale);

}  // namespace morvelle
