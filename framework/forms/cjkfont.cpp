/*
 * Builds a QFont from a prioritised family list, so Qt uses the first installed family in that
 * list.
 */
#include "cjkfont.h"

#include <QStringList>

namespace {

const QStringList &songFamilies()
{
    // The Windows Song faces come first, then the Noto and WenQuanYi CJK fonts as substitutes.
    static const QStringList families{QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                      QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("WenQuanYi Zen Hei")};
    return families;
}

const QStringList &heiFamilies()
{
    static const QStringList families{QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Serif CJK SC")};
    return families;
}

} // namespace

QFont CjkFont(const QString &designFamily, qreal pointSize, bool bold)
{
    QStringList families;
    // "黑体" uses the Hei list alone. Any other non-empty family except "宋体" is tried first, ahead
    // of the Song list. For example, "楷体" gives ["楷体", "SimSun", …], while an empty name or "宋体"
    // gives just the Song list.
    if (designFamily == QStringLiteral("黑体")) {
        families = heiFamilies();
    } else {
        if (!designFamily.isEmpty() && designFamily != QStringLiteral("宋体"))
            families << designFamily;
        families << songFamilies();
    }
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}
