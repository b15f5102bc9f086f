#include "platform/services/Culture.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"

#include <map>

#include <unicode/coll.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace ds {

struct Culture::Impl {
    icu::Locale locale;
    std::unique_ptr<icu::Collator> collator;
};

Culture::Culture(const std::string& locale) : locale_(locale), impl_(std::make_unique<Impl>()) {
    impl_->locale = icu::Locale::createCanonical(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(impl_->locale, status));
    if (U_FAILURE(status) || impl_->locale.isBogus()) {
        logWarning("CULTURE: no collation rules for locale '" + locale + "'; using the root rules");
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
}

Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

const Culture& Culture::current() {
    // kept for the whole run, so a reference stays valid when the profile changes
    static std::map<std::string, std::unique_ptr<Culture>> cultures;
    const std::string& wanted = Application::device().locale;
    auto& culture = cultures[wanted];
    if (!culture) culture = std::make_unique<Culture>(wanted);
    return *culture;
}

int Culture::compare(const std::string& a, const std::string& b) const {
    if (!impl_->collator) return a.compare(b);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = impl_->collator->compareUTF8(a, b, status);
    if (U_FAILURE(status)) return a.compare(b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string Culture::toUpper(const std::string& text) const {
    std::string out;
    icu::UnicodeString::fromUTF8(text).toUpper(impl_->locale).toUTF8String(out);
    return out;
}

std::string Culture::formatNumber(double value, int fractionDigits) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(impl_->locale, status));
    if (U_FAILURE(status) || !format) return std::to_string(value);
    format->setGroupingUsed(true);
    format->setMinimumFractionDigits(fractionDigits);
    format->setMaximumFractionDigits(fractionDigits);
    format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString formatted;
    format->format(value, formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

} // namespace ds
