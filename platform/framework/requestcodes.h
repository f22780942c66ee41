#pragma once
// The request a window serves and the response it gives back (the BYTE values of a thread's request
// and response, and of a controller's REQUEST and RESPONSE).

struct Request
{
    static constexpr int None = 0;
    static constexpr int Insert = 1;
    static constexpr int Change = 2;
    static constexpr int Delete = 3;
    static constexpr int Select = 4;
    static constexpr int View = 6;
    static constexpr int Save = 7;
};

struct Response
{
    static constexpr int None = 0; // Run answers Cancelled instead
    static constexpr int Completed = 1;
    static constexpr int Cancelled = 2;
};
