// Date du calendrier comptée en jours depuis le 30 décembre 1899 ; toujours un nombre entier ici.
#pragma once

namespace morvelle {

using DateSerie = double;

}  // namespace morvelle
