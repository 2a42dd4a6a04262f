#pragma once
// What the sales put into the running game: the templates of their popups, the store road's
// sale and starter-pack steps (the top bar's store button and the shortage road), the sale
// system's start from the login reply, and the login screen's Black Friday notice.
class SalesServices {
public:
    // The templates of the sales' popups.
    static void RegisterTemplates();
    // At start-up (from the live features' installation): the templates and the store road.
    static void Install();
    // Once the login reply has been applied: the sale system takes the reply's sale.
    static void OnLoginAnswered();
    // When the login scene starts: its Black Friday notice under `parent`'s canvas.
    static void OnLoginSceneStart();
    // The Black Friday start date the login screen's notice compares with.
    static constexpr const char* BlackFridayStartDate = "2026-11-27";
};
