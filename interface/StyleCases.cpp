/*
 * Answers the size queries for check box and radio button indicators and label spacing with fixed
 * pixel values, and leaves other metrics to the base style.
 */
#include "interface/StyleCases.h"

namespace morvelle {

int StyleCases::pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const {
  switch (metrique) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
      return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
      return 4;
    default:
      return QProxyStyle::pixelMetric(metrique, option, widget);
  }
}

}  // namespace morvelle
