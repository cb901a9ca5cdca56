// The smart routing connection's model against plain baselines in the same run:
// - joins, member counts and leaves through the completion hook of a connection that holds 1,000
//   clients and 100 rooms, against inserting and erasing the same ids in plain ordered maps;
// - the merge of a 10,000-client list and a 1,000-room list (alternating between two lists that
//   share half their ids, so that every merge inserts, updates and erases), against building
//   plain ordered maps of the same ids;
// - FindClient over 10,000 clients, against a plain walk comparing the same names upper-cased.
#include <benchmark/benchmark.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "QORAPICore.h"
#include "../QORBenchCore.h"
#include "RoutingGroupRequests.h"
#include "RoutingNotifications.h"
#include "SmartRoutingConnection.h"

using namespace QORAPI;

namespace {

// Drives the model by handing finished operations straight to RoutingOpCompleteHook, with no
// connection to a server. Populated fills a model with rooms and clients for the join and search
// figures, while Lists prepares whole replies for the merge figure. Operations are made before the
// timed loops and replayed in each iteration, so the sequences have to leave the model in a state
// from which they can run again. The plain figures repeat the same id arithmetic on ordered maps
// and must change together with it.
constexpr int kClients = 1000;
constexpr int kRooms = 100;

using QORBench::Core;

// Numbers start at 0 while client ids start at 1, so id 10000 is Player9999.
std::wstring Name(int i)
{
    return L"Player" + std::to_wstring(i);
}

SmartPtr<SmartRoutingConnection> Populated(int clients, int rooms)
{
    // The core is made before the model and its operations.
    Core();
    SmartPtr<SmartRoutingConnection> model(new SmartRoutingConnection);
    model->SetProductName(std::string());
    for (int g = 0; g < rooms; ++g) {
        SmartPtr<RoutingGroupCreatedOp> created(new RoutingGroupCreatedOp(model.get()));
        created->mGroupId = static_cast<uint16_t>(g + 1);
        created->mGroupName = L"Room" + std::to_wstring(g);
        model->RoutingOpCompleteHook(created.get());
    }
    for (int c = 0; c < clients; ++c) {
        SmartPtr<RoutingClientJoinedServerOp> joined(new RoutingClientJoinedServerOp(model.get()));
        joined->mClient = model->GetNewClientInfo();
        // Ids are 16 bits wide, so clients must stay at or below 65,535 for them to remain
        // distinct.
        joined->mClient->mClientId = static_cast<uint16_t>(c + 1);
        joined->mClient->mName = Name(c);
        model->RoutingOpCompleteHook(joined.get());
    }
    return model;
}

void BM_SmartModelJoinCountLeave(benchmark::State& state)
{
    const SmartPtr<SmartRoutingConnection> model = Populated(kClients, kRooms);
    std::vector<SmartPtr<RoutingOp>> ops;
    // Client 251 (c = 250) joins room 51, is counted there and leaves before client 252 joins. A
    // room therefore never has more than one member, which is why the count sent is 1, and each
    // pass ends with the rooms empty again, ready for the next.
    for (int c = 0; c < kClients; ++c) {
        const uint16_t client = static_cast<uint16_t>(c + 1);
        const uint16_t room = static_cast<uint16_t>(c % kRooms + 1);
        auto* joined = new RoutingClientJoinedGroupOp(model.get());
        joined->mGroupId = room;
        joined->mClientId = client;
        auto* count = new RoutingGroupMemberCountOp(model.get());
        count->mGroupId = room;
        count->mMemberCount = 1;
        auto* left = new RoutingClientLeftGroupOp(model.get());
        left->mGroupId = room;
        left->mClientId = client;
        // The raw pointers become smart pointers in this list, which keeps the operations alive
        // across all iterations.
        ops.insert(ops.end(), {joined, count, left});
    }
    for (auto _ : state)
        for (const SmartPtr<RoutingOp>& op : ops)
            model->RoutingOpCompleteHook(op.get());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ops.size()));
}
BENCHMARK(BM_SmartModelJoinCountLeave);

void BM_PlainMapJoinCountLeave(benchmark::State& state)
{
    std::map<uint16_t, std::map<uint16_t, int>> rooms;
    std::map<uint16_t, int> counts;
    // Creates all rooms with no members; together with the zeroed counts below, this lets the
    // timed loop use the results of find without checking for a missing key.
    for (int g = 0; g < kRooms; ++g)
        rooms[static_cast<uint16_t>(g + 1)];
    for (int c = 0; c < kClients; ++c)
        counts[static_cast<uint16_t>(c + 1)] = 0;
    int64_t size = 0;
    for (auto _ : state) {
        for (int c = 0; c < kClients; ++c) {
            const uint16_t client = static_cast<uint16_t>(c + 1);
            auto& members = rooms.find(static_cast<uint16_t>(c % kRooms + 1))->second;
            // The count goes up only if the client was really inserted; the erase below always
            // finds it, so the two stay balanced.
            if (members.emplace(client, 0).second)
                ++counts.find(client)->second;
            size += static_cast<int64_t>(members.size());
            members.erase(client);
            --counts.find(client)->second;
        }
    }
    benchmark::DoNotOptimize(size);
    // Three steps per client, the same 3,000 items as the operations replayed on the model.
    state.SetItemsProcessed(state.iterations() * kClients * 3);
}
BENCHMARK(BM_PlainMapJoinCountLeave);

// A client list and a room list whose ids start at the offset given.
void Lists(SmartRoutingConnection* model, int offset, int clients, int rooms,
           SmartPtr<RoutingGetClientListOp>& clientList, SmartPtr<RoutingGetGroupListOp>& roomList)
{
    clientList = new RoutingGetClientListOp(model);
    for (int c = 0; c < clients; ++c) {
        SmartPtr<RoutingClientInfo> client = model->GetNewClientInfo();
        client->mClientId = static_cast<uint16_t>(offset + c + 1);
        // The name follows from the id alone, so a client in both lists, such as id 5001, is
        // Player5000 in each.
        client->mName = Name(offset + c);
        clientList->mClients[client->mClientId] = client;
    }
    roomList = new RoutingGetGroupListOp(model);
    roomList->mFieldMask = 0xFF;
    for (int g = 0; g < rooms; ++g) {
        SmartPtr<RoutingGroupInfo> room = model->GetNewGroupInfo();
        // With 10,000 clients and an offset of 5,000 the rooms run from 501 to 1500, against 1 to
        // 1000 at offset 0, so rooms 501 to 1000 are in both lists.
        room->mGroupId = static_cast<uint16_t>(offset / 10 + g + 1);
        room->mName = L"Room" + std::to_wstring(room->mGroupId);
        for (int m = 0; m < 5; ++m) {
            SmartPtr<RoutingMemberInfo> member = model->GetNewMemberInfo();
            // Members come from the client list built above, since the remainder keeps them within
            // its ids. Room 501 holds 2501 to 2505 in the first list and 5001 to 5005 in the
            // second, so a shared room changes all its members.
            member->mClientId = static_cast<uint16_t>(offset + (g * 5 + m) % clients + 1);
            room->mMembers[member->mClientId] = member;
        }
        roomList->mGroups[room->mGroupId] = room;
    }
}

void BM_SmartListMerge(benchmark::State& state)
{
    const int clients = 10000;
    const int rooms = 1000;
    // Starts empty, so the first merge only inserts; the later ones replace one list by the other.
    const SmartPtr<SmartRoutingConnection> model = Populated(0, 0);
    SmartPtr<RoutingGetClientListOp> clientLists[2];
    SmartPtr<RoutingGetGroupListOp> roomLists[2];
    Lists(model.get(), 0, clients, rooms, clientLists[0], roomLists[0]);
    Lists(model.get(), clients / 2, clients, rooms, clientLists[1], roomLists[1]);
    int turn = 0;
    for (auto _ : state) {
        // The client list goes first, so that the members named by the room list are clients the
        // model has just been given.
        model->RoutingOpCompleteHook(clientLists[turn].get());
        model->RoutingOpCompleteHook(roomLists[turn].get());
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * (clients + rooms));
}
BENCHMARK(BM_SmartListMerge)->Unit(benchmark::kMillisecond);

void BM_PlainMapListBuild(benchmark::State& state)
{
    const int clients = 10000;
    const int rooms = 1000;
    int turn = 0;
    for (auto _ : state) {
        // Gives 0 and 5,000 in turn, the same offsets as the two prepared lists.
        const int offset = turn * clients / 2;
        std::map<uint16_t, std::wstring> clientMap;
        for (int c = 0; c < clients; ++c)
            clientMap.emplace(static_cast<uint16_t>(offset + c + 1), Name(offset + c));
        std::map<uint16_t, std::map<uint16_t, int>> roomMap;
        for (int g = 0; g < rooms; ++g) {
            auto& members = roomMap[static_cast<uint16_t>(offset / 10 + g + 1)];
            for (int m = 0; m < 5; ++m)
                members.emplace(static_cast<uint16_t>(offset + (g * 5 + m) % clients + 1), 0);
        }
        benchmark::DoNotOptimize(clientMap.size() + roomMap.size());
        turn ^= 1;
    }
    state.SetItemsProcessed(state.iterations() * (clients + rooms));
}
BENCHMARK(BM_PlainMapListBuild)->Unit(benchmark::kMillisecond);

// In a model of 10,000 clients these cover the last client, a name that also begins longer ones, a
// miss and an exact match in the middle.
const wchar_t* const kQueries[] = {L"player9999", L"PLAYER12", L"nobody", L"Player5000"};

void BM_SmartFindClient(benchmark::State& state)
{
    const SmartPtr<SmartRoutingConnection> model = Populated(10000, 0);
    int64_t found = 0;
    for (auto _ : state)
        for (const wchar_t* query : kQueries) {
            // A fresh result for each query, so nothing carries over from the one before.
            SmartPtr<SmartRoutingClientInfo> out;
            found += model->FindClient(query, out);
        }
    benchmark::DoNotOptimize(found);
    // The 4 is the number of entries in kQueries and has to follow it, here and in the plain walk.
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_SmartFindClient);

void BM_PlainNameWalk(benchmark::State& state)
{
    std::map<uint16_t, std::wstring> names;
    for (int c = 0; c < 10000; ++c)
        names.emplace(static_cast<uint16_t>(c + 1), Name(c));
    int64_t found = 0;
    for (auto _ : state)
        for (const wchar_t* query : kQueries) {
            const std::wstring wanted(query);
            for (const auto& [id, name] : names) {
                // A name shorter than the query cannot match, and skipping it keeps the comparison
                // below within the name's bounds.
                if (wanted.size() > name.size())
                    continue;
                bool same = true;
                // Compares only the query's length, so this is a prefix match: PLAYER12 finds
                // Player12, Player120 to Player129 and Player1200 to Player1299, 111 names.
                // Characters must fit an unsigned char, the range std::toupper is defined for.
                for (size_t i = 0; i < wanted.size() && same; ++i)
                    same = std::toupper(static_cast<int>(wanted[i])) ==
                           std::toupper(static_cast<int>(name[i]));
                // Counts and carries on, so each query walks all 10,000 names even after a match.
                found += same ? 1 : 0;
            }
        }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_PlainNameWalk);

} // namespace
