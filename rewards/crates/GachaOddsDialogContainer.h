#pragma once
// GachaOddsDialogContainer: one section of the odds dialog (the currencies or
// the card rarities): a header and one copy of the row template per line.
// Every line takes a copy and a place in the stripe alternation; a line whose
// amount is 0 leaves its copy inactive, and a line the row cannot name is
// left out (logged) while the lines after it are still drawn.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "rewards/crates/DropRateRow.h"

class GachaOddsDialogContainer : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _headerText;
    // The row template, expected inactive; it carries a DropRateRow.
    Engine::NodeReference _dropRateRow;

    template <class Line>
    void RenderDropRates(const std::vector<Line>& lines, const std::string& header) {
        int n = 0;
        for (const Line& line : lines) {
            Engine::Node* copy = CopyRow();
            if (_headerText)
                _headerText->SetText(header);
            if (copy != nullptr && line.numberOfItems != 0) {
                DropRateRow* row = copy->GetComponent<DropRateRow>();
                if (row != nullptr && row->RenderDropRate(line, n % 2 == 0))
                    copy->SetActive(true);
            }
            ++n;
        }
    }

    static void RegisterType();

private:
    // A copy of the row template under this section; null without a template.
    Engine::Node* CopyRow();
};
