/*
 * Compares, upper-cases and formats text and numbers by the rules of one locale, using ICU.
 * current keeps one Culture for each locale name the device profile has asked for. compare and
 * sortKey use the same collator, and both fall back to plain byte order without one, so their
 * orders agree. sortKey fills a cache although it is const, and current fills a shared map, so
 * neither may run on two threads at once without a lock.
 */
#include "platform/services/Culture.h"

#include "platform/core/Log.h"
#include "platform/services/Application.h"

#include <map>
#include <unordered_map>

#include <unicode/coll.h>
#include <unicode/numfmt.h>
#include <unicode/unistr.h>

namespace ds {

struct Culture::Impl {
    icu::Locale locale;
    std::unique_ptr<icu::Collator> collator;
    // Grows by one entry per distinct text and is never trimmed. References to its values survive
    // a rehash, which lets sortKey return one.
    std::unordered_map<std::string, std::string> sortKeys;
};

Culture::Culture(const std::string& locale) : locale_(locale), impl_(std::make_unique<Impl>()) {
    impl_->locale = icu::Locale::createCanonical(locale.c_str());
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(impl_->locale, status));
    if (U_FAILURE(status) || impl_->locale.isBogus()) {
        logWarning("CULTURE: no collation rules for locale '" + locale + "'; using the root rules");
        // ICU functions do nothing when handed a failed status, so it is reset before the second
        // try. Only the collator is replaced: upper-casing and formatting keep using
        // impl_->locale. If the root rules fail too, the collator stays null.
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
}

// Defaulted here rather than in the header because destroying the unique_ptr needs the complete
// Impl.
Culture::~Culture() = default;
Culture::Culture(Culture&&) noexcept = default;
Culture& Culture::operator=(Culture&&) noexcept = default;

const Culture& Culture::current() {
    // kept for the whole run, so a reference stays valid when the profile changes
    static std::map<std::string, std::unique_ptr<Culture>> cultures;
    const std::string& wanted = Application::device().locale;
    auto& culture = cultures[wanted];
    // If the constructor throws, the null entry stays in the map and the next call tries again.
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

const std::string& Culture::sortKey(const std::string& text) const {
    auto [entry, fresh] = impl_->sortKeys.try_emplace(text);
    std::string& key = entry->second;
    if (!fresh) return key;
    // The text itself as key gives the same byte order as the fallback in compare.
    if (!impl_->collator) return key = text;
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(text);
    auto write = [&] {
        return impl_->collator->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
    };
    key.resize(64);
    int32_t length = write();
    // getSortKey returns the length it needs, closing zero included, even if the buffer is too
    // small. A key of 90 bytes overruns the first guess of 64, so it is written again into 90 and
    // kept as 89.
    if (length > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(length));
        length = write();
    }
    key.resize(length > 0 ? static_cast<size_t>(length - 1) : 0); // without the closing zero byte
    return key;
}

std::string Culture::toUpper(const std::string& text) const {
    std::string out;
    // The locale matters: Turkish turns "i" into a dotted capital. The result can be longer than
    // the text, as "ß" becomes "SS".
    icu::UnicodeString::fromUTF8(text).toUpper(impl_->locale).toUTF8String(out);
    return out;
}

std::string Culture::formatNumber(double value, int fractionDigits) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createInstance(impl_->locale, status));
    if (U_FAILURE(status) || !format) return std::to_string(value);
    format->setGroupingUsed(true);
    // Equal minimum and maximum pad with zeros as well as round. With 2 digits, 0.125 becomes 0.12
    // and 0.375 becomes 0.38, in the locale's notation.
    format->setMinimumFractionDigits(fractionDigits);
    format->setMaximumFractionDigits(fractionDigits);
    format->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    icu::UnicodeString formatted;
    format->format(value, formatted);
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

std::string Culture::formatCurrency(double amount, const std::string& isoCode) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(impl_->locale, status));
    icu::UnicodeString code = icu::UnicodeString::fromUTF8(isoCode);
    if (U_SUCCESS(status) && format) format->setCurrency(code.getTerminatedBuffer(), status);
    // Without a currency format the code goes in front of a plain number, such as "EUR 189,00" in
    // nl_NL.
    if (U_FAILURE(status) || !format) return isoCode + " " + formatNumber(amount, 2);
    icu::UnicodeString formatted;
    format->format(amount, formatted);
    formatted.findAndReplace(icu::UnicodeString(char16_t(0x00A0)), icu::UnicodeString(char16_t(' ')));
    // The narrow no-break space, which French uses between groups of digits, is a separate
    // character and needs its own replacement.
    formatted.findAndReplace(icu::UnicodeString(char16_t(0x202F)), icu::UnicodeString(char16_t(' ')));
    std::string out;
    formatted.toUTF8String(out);
    return out;
}

} // namespace ds
