// Cases à cocher et boutons radio aux mesures des dialogues Windows (case de 13 pixels, 4 pixels
// jusqu'au texte) : les places de la fenêtre ont été dessinées pour elles, et le « + » en
// 12 points tient alors dans ses 25 pixels.
#pragma once

#include <QProxyStyle>

namespace morvelle {

class StyleCases : public QProxyStyle {
 public:
  int pixelMetric(PixelMetric metrique, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr) const override;
};

}  // namespace morvelle
