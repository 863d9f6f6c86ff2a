#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/exception.h"
#include "engine/core/format.h"

// The failures of StringUtility.Format, by kind.
class ArgumentNullException : public engine::Exception {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : engine::Exception("Value cannot be null: " + paramName), paramName(paramName) {}
    std::string paramName;
};
class InvalidOperationException : public engine::Exception {
public:
    using engine::Exception::Exception;
};
class ArgumentException : public engine::Exception {
public:
    ArgumentException(const std::string& message, const std::string& paramName)
        : engine::Exception(message), paramName(paramName) {}
    std::string paramName;
};

// Texts.
class StringUtility {
public:
    // The values a template offers to Format: a type declares them once, by name,
    //   void Placeholders(StringUtility::Values& v) const { v("level", level); v("title", title); }
    // each turned to text as engine::Format shows it (12, 2.5, True, an enum's name).
    class Values {
    public:
        template <class V>
        void operator()(std::string_view name, const V& value) {
            values_[std::string(name)] = engine::Format("{0}", value);
        }
        const std::string* Find(const std::string& name) const {
            auto it = values_.find(name);
            return it == values_.end() ? nullptr : &it->second;
        }

    private:
        std::map<std::string, std::string> values_;
    };

    // Fills every "{name}" of the pattern with the template's value of that exact name. A run of
    // L opening and R closing braces keeps L / 2 and R / 2 of them; an even L copies the name
    // literally ("{{x}}" gives "{x}"). Throws ArgumentNullException for a missing template,
    // InvalidOperationException "Unbalanced braces" when L and R differ in parity, and
    // ArgumentException "Not found: " + name (parameter "pattern") for a name the template lacks.
    template <class T>
    static std::string Format(const std::string& pattern, const T* template_) {
        if (!template_) throw ArgumentNullException("template");
        return FormatWith(pattern, [template_](Values& values) { template_->Placeholders(values); });
    }

    // The first maxLength characters when the text is longer; otherwise the text itself.
    // Characters are counted whole in UTF-8, and a negative length counts as 0.
    static std::string Truncate(const std::string& value, int maxLength);

private:
    // `collect` fills the values; it runs once, when the first placeholder needs them.
    static std::string FormatWith(const std::string& pattern, const std::function<void(Values&)>& collect);
};
