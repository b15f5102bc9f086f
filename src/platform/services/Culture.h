#pragma once
// Culture-aware text and numbers through ICU, in one locale ("nl_NL", "en_US", ...).
#include <memory>
#include <string>

namespace ds {

class Culture {
public:
    explicit Culture(const std::string& locale); // an unknown locale falls back to ICU's root rules
    ~Culture();
    Culture(Culture&&) noexcept;
    Culture& operator=(Culture&&) noexcept;

    // The culture of the device profile's locale.
    static const Culture& current();

    const std::string& locale() const { return locale_; }
    int compare(const std::string& a, const std::string& b) const; // <0, 0, >0 as sorted in this locale
    bool less(const std::string& a, const std::string& b) const { return compare(a, b) < 0; }
    // Bytes that sort as compare does; made once per text and kept, for sorting the same names often.
    const std::string& sortKey(const std::string& text) const;
    std::string toUpper(const std::string& text) const;
    // Group separators and exactly fractionDigits digits after the decimal separator, rounded half
    // to even: 1234567.123456789 with 8 digits is "1.234.567,12345679" in nl_NL.
    std::string formatNumber(double value, int fractionDigits) const;
    // The amount in the locale's currency format for the ISO 4217 code: 189 EUR is "€ 189,00" in
    // nl_NL. ICU's no-break spaces come out as plain ones, as the app's other texts have them.
    std::string formatCurrency(double amount, const std::string& isoCode) const;

private:
    struct Impl;
    std::string locale_;
    std::unique_ptr<Impl> impl_;
};

} // namespace ds
